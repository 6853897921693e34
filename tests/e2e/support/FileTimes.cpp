#include "FileTimes.h"

#include <windows.h>

#include <stdexcept>

#include "FileBytes.h"

namespace {

// FILETIME counts 100-nanosecond steps from 1601-01-01 00:00 UTC.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksTo1970 = 116444736000000000;

FILETIME ToFileTime(std::int64_t seconds) {
    const auto ticks = static_cast<std::uint64_t>(seconds * kTicksPerSecond + kTicksTo1970);
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

std::int64_t ToSeconds(const FILETIME& time) {
    const auto ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - kTicksTo1970) / kTicksPerSecond;
}

HANDLE OpenForTimes(const std::string& path, DWORD access) {
    const HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path + " for its times");
    return handle;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const FileTimes& times) {
    return out << "{creation " << times.creation << ", last write " << times.lastWrite << ", last access "
               << times.lastAccess << "}";
}

void SetFileTimes(const std::string& path, const FileTimes& times) {
    const HANDLE handle = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
    const FILETIME creation = ToFileTime(times.creation);
    const FILETIME write = ToFileTime(times.lastWrite);
    const FILETIME access = ToFileTime(times.lastAccess);
    const BOOL set = SetFileTime(handle, &creation, &access, &write);
    CloseHandle(handle);
    if (!set) throw std::runtime_error("cannot set the times of " + path);
}

FileTimes GetFileTimes(const std::string& path) {
    const HANDLE handle = OpenForTimes(path, FILE_READ_ATTRIBUTES);
    FILETIME creation{}, access{}, write{};
    const BOOL got = GetFileTime(handle, &creation, &access, &write);
    CloseHandle(handle);
    if (!got) throw std::runtime_error("cannot read the times of " + path);
    return FileTimes{ToSeconds(creation), ToSeconds(write), ToSeconds(access)};
}

std::int64_t NowInSeconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return ToSeconds(now);
}

TimeKeeping ProbeTimeKeeping(const std::string& scratchPath) {
    const FileTimes old{1000000000, 1000100000, 1000200000};  // 2001
    WriteFileBytes(scratchPath, Bytes(16, 0x55));
    SetFileTimes(scratchPath, old);
    const bool keepsCreation = GetFileTimes(scratchPath).creation == old.creation;
    ReadFileBytes(scratchPath);
    const bool recordsReads = GetFileTimes(scratchPath).lastAccess != old.lastAccess;
    return TimeKeeping{keepsCreation, recordsReads};
}
