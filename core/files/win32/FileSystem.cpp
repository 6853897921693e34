#include "core/files/FileSystem.h"

#include <windows.h>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "core/files/SystemError.h"
#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace {

// The attributes of the file at path; a path that is not valid UTF-8 names none.
DWORD AttributesOf(const std::string& path) {
    std::wstring widePath;
    return ToUtf16(path, widePath) ? GetFileAttributesW(widePath.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool MoveByPath(const std::string& from, const std::string& to, DWORD flags) {
    std::wstring wideFrom, wideTo;
    if (!ToUtf16(from, wideFrom) || !ToUtf16(to, wideTo)) {
        return false;
    }
    return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) != 0;
}

}  // namespace

bool OpenForReplacing(const std::string& path, CMyFile& file) {
    // Share mode 0 fails while anyone else has the file open; a read-only file
    // or one the user may not write does not open for writing.
    return file.Open(path, CMyFile::Mode::ReadWrite);
}

bool MoveFileOnto(const std::string& from, CMyFile& target) {
    // The move itself fails on a file that someone opened since, so target
    // need not stay open, and must not: Windows never replaces an open file.
    const std::string to = target.GetFilePath();
    target.Close();
    return MoveByPath(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool MoveFileToFreeName(const std::string& from, const std::string& to) {
    return MoveByPath(from, to, MOVEFILE_WRITE_THROUGH);
}

void EmptyFile(CMyFile& file) {
    file.Seek(0, CMyFile::SeekFrom::Begin);
    if (!SetEndOfFile(reinterpret_cast<HANDLE>(file.NativeHandle()))) {
        ThrowLastSystemError(file.GetFilePath(), "emptying");
    }
}

void RemoveFileQuietly(const std::string& path) {
    std::wstring widePath;
    if (ToUtf16(path, widePath)) {
        DeleteFileW(widePath.c_str());
    }
}

bool FileExists(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool PathExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

void FlushFileToDisk(const CMyFile& file) {
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(file.NativeHandle()))) {
        throw FileError(file.GetFilePath(), "the file could not be written to the disk");
    }
}

// In UTF-8 every byte of a character beyond ASCII is 0x80 or above, so a
// backslash byte is always a backslash.
std::size_t FindLastFolderSeparator(const std::string& path) {
    return path.rfind('\\');
}

}  // namespace kestrova
