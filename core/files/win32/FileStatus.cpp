// File status on Windows: the three times from the open file's handle, the low
// eight attribute bits by path, both set again by path.

#include "core/files/FileStatus.h"

#include <windows.h>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "core/files/SystemError.h"
#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace {

// FILETIME counts 100-nanosecond steps from 1601-01-01 00:00 UTC.
constexpr std::int64_t kTicksPerSecond = 10000000;
// The 134774 days from 1601 to 1970 in ticks: 134774 * 86400 s = 11644473600 s, times 10000000.
constexpr std::int64_t kTicksTo1970 = 116444736000000000;

constexpr std::int32_t kNanosecondsPerTick = 100;

// Seconds since 1970, rounded down also before it, and the rest in nanoseconds;
// a time of 0 stays 0, which means none.
void ToUnixTime(const FILETIME& time, std::int64_t& seconds, std::int32_t& nanoseconds) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // The low half is unsigned, so it fills the lower bits without touching the upper ones.
    const std::int64_t ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    seconds = 0;
    nanoseconds = 0;
    if (ticks == 0) {
        return;
    }
    const std::int64_t since1970 = ticks - kTicksTo1970;
    seconds = since1970 / kTicksPerSecond;
    std::int64_t rest = since1970 % kTicksPerSecond;
    // Division cuts towards zero, so a time before 1970 leaves a negative rest. One tick before
    // 1970 gives seconds 0 and rest -1, which becomes seconds -1 and rest 9999999, that is
    // 999999900 ns.
    if (rest < 0) {
        --seconds;
        rest += kTicksPerSecond;
    }
    nanoseconds = static_cast<std::int32_t>(rest) * kNanosecondsPerTick;
}

// The inverse of ToUnixTime for a time that is set: -1 s and 999999900 ns give -10000000 + 9999999
// + kTicksTo1970, one tick before 1970. Nanoseconds below a full 100 are dropped. Seconds of 0
// come out as 1970 here, not as "none", so the caller tests for 0 itself.
FILETIME ToFileTime(std::int64_t seconds, std::int32_t nanoseconds) {
    const auto ticks =
        static_cast<std::uint64_t>(seconds * kTicksPerSecond + nanoseconds / kNanosecondsPerTick + kTicksTo1970);
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

// Puts code back as the thread's last error before the throw, because a call made since the
// failure may have changed it, and because some refusals here are decided without a failed system
// call.
[[noreturn]] void Refused(const std::string& path, const char* what, DWORD code) {
    SetLastError(code);
    ThrowLastSystemError(path, what);
}

}  // namespace

// Reads what it can and reports no failure: times or attributes that cannot be had keep the values
// a new FileStatus starts with. The two parts are independent, so a closed file still gets its
// attributes through its path.
FileStatus ReadFileStatus(const CMyFile& openFile) {
    FileStatus status;
    FILETIME creation{}, access{}, write{};
    if (openFile.IsOpen() &&
        GetFileTime(reinterpret_cast<HANDLE>(openFile.NativeHandle()), &creation, &access, &write)) {
        ToUnixTime(creation, status.creationTime, status.creationNanoseconds);
        ToUnixTime(access, status.lastAccessTime, status.lastAccessNanoseconds);
        ToUnixTime(write, status.lastWriteTime, status.lastWriteNanoseconds);
    }
    std::wstring path;
    const DWORD attributes =
        ToUtf16(openFile.GetFilePath(), path) ? GetFileAttributesW(path.c_str()) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Higher bits are cut off: 0x2021 (not indexed, archive, read-only) is kept as 0x21.
        status.attributes = static_cast<std::uint8_t>(attributes & 0xFF);
    }
    return status;
}

// Unlike reading, each failure here throws through Refused. The two steps are not undone, so when
// the second one fails the first stays in effect.
void ApplyFileStatus(const std::string& path, const FileStatus& status) {
    std::wstring widePath;
    if (!ToUtf16(path, widePath)) {
        Refused(path, "reading the attributes", ERROR_INVALID_NAME);
    }
    const DWORD current = GetFileAttributesW(widePath.c_str());
    if (current == INVALID_FILE_ATTRIBUTES) {
        Refused(path, "reading the attributes", GetLastError());
    }
    // Refused before anything is changed; otherwise a folder could take the attributes and fail
    // only at the times, as CreateFileW opens no folder without backup semantics.
    if ((current & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Refused(path, "setting the file status", ERROR_ACCESS_DENIED);
    }

    const auto applyAttributes = [&] {
        // No bits at all is spelt "normal" for the system.
        const DWORD wanted = status.attributes != 0 ? status.attributes : FILE_ATTRIBUTE_NORMAL;
        if (!SetFileAttributesW(widePath.c_str(), wanted)) {
            Refused(path, "setting the attributes", GetLastError());
        }
    };
    const auto applyTimes = [&] {
        // The write time decides for all three: without it, the creation and access times are not
        // set either.
        if (status.lastWriteTime == 0) {
            return;
        }
        // Asks only for the right to change attributes, which is what SetFileTime needs, and
        // shares everything, so that other openers are disturbed as little as possible.
        const HANDLE handle =
            CreateFileW(widePath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            Refused(path, "opening for the times", GetLastError());
        }
        const FILETIME creation = ToFileTime(status.creationTime, status.creationNanoseconds);
        const FILETIME access = ToFileTime(status.lastAccessTime, status.lastAccessNanoseconds);
        const FILETIME write = ToFileTime(status.lastWriteTime, status.lastWriteNanoseconds);
        // A null pointer tells SetFileTime to leave that time as it is, so a creation or access
        // time of 0 is not written as 1970.
        const BOOL set = SetFileTime(handle, status.creationTime != 0 ? &creation : nullptr,
                                     status.lastAccessTime != 0 ? &access : nullptr, &write);
        // Taken before CloseHandle, which may set an error of its own. The handle is closed before
        // the throw, as nothing else would close it.
        const DWORD code = GetLastError();
        CloseHandle(handle);
        if (!set) {
            Refused(path, "setting the times", code);
        }
    };

    // A read-only file takes new times only once it may be written.
    if ((current & FILE_ATTRIBUTE_READONLY) != 0) {
        applyAttributes();
        applyTimes();
    } else {
        // The wanted attributes may include read-only, so on a writable file they come after the
        // times.
        applyTimes();
        applyAttributes();
    }
}

}  // namespace kestrova
