#pragma once
// A file's times and attribute bits, noted when the save game is opened and given
// back to the save game and its backup after the patch.

#include <cstdint>
#include <string>

namespace kestrova {

class CMyFile;

struct FileStatus {
    // Seconds since 1970-01-01 00:00 UTC, rounded down; 0 means none.
    std::int64_t creationTime = 0;
    std::int64_t lastWriteTime = 0;
    std::int64_t lastAccessTime = 0;
    // The part of each second after it, in nanoseconds (0 to 999,999,999), as
    // finely as the file system keeps it: to the nanosecond on Linux, in steps
    // of 100 on Windows, where an odd rest is rounded down.
    std::int32_t creationNanoseconds = 0;
    std::int32_t lastWriteNanoseconds = 0;
    std::int32_t lastAccessNanoseconds = 0;
    // Low 8 bits of the file's attributes, Windows numbering (1 = read-only).
    std::uint8_t attributes = 0;
};

constexpr std::uint8_t kReadOnlyAttribute = 0x01;

// Times from the open file, attributes by its path; what cannot be read stays 0.
FileStatus ReadFileStatus(const CMyFile& openFile);

// Gives the file at path the noted attributes and times. A read-only file gets
// the attributes first, so that its times can be set; any other file gets them
// last. With a last-write time of 0 no time is set. Throws FileError when the
// path names no file or the system refuses.
void ApplyFileStatus(const std::string& path, const FileStatus& status);

}  // namespace kestrova
