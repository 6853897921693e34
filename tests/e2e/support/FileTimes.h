#pragma once
// A file's three times to the second, set and read through the system, so that
// the tests can check that the wizard gives the save game and its backup the
// save game's earlier times.

#include <cstdint>
#include <ostream>
#include <string>

struct FileTimes {
    // Seconds since 1970-01-01 00:00 UTC.
    std::int64_t creation = 0;
    std::int64_t lastWrite = 0;
    std::int64_t lastAccess = 0;

    bool operator==(const FileTimes& other) const {
        return creation == other.creation && lastWrite == other.lastWrite && lastAccess == other.lastAccess;
    }
};

std::ostream& operator<<(std::ostream& out, const FileTimes& times);

// Both throw std::runtime_error when the file cannot be opened or the system refuses.
void SetFileTimes(const std::string& path, const FileTimes& times);
FileTimes GetFileTimes(const std::string& path);

// The system's clock, in whole seconds since 1970.
std::int64_t NowInSeconds();

// What the file system under the test does with times. Wine on Linux keeps no
// creation time that is set (it reports one of its own), and there reading a
// file moves its last-access time.
struct TimeKeeping {
    bool keepsCreation = true;
    bool recordsReads = false;
};

// Found by giving a scratch file old times and reading it.
TimeKeeping ProbeTimeKeeping(const std::string& scratchPath);
