#pragma once
// What the benchmarks measure against: the system's own read call on a file,
// in 32 KiB chunks, and the process's peak memory.

#ifdef _WIN32
#include <psapi.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

namespace kestrova {

inline long PeakResidentKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// The bytes this process has read through the system's read calls so far
// (Linux's /proc/self/io); -1 where the system does not tell.
inline long long BytesReadSoFar() {
#ifdef _WIN32
    return -1;
#else
    FILE* io = std::fopen("/proc/self/io", "r");
    if (!io) return -1;
    long long value = -1;
    char name[32];
    long long number = 0;
    while (std::fscanf(io, "%31s %lld", name, &number) == 2) {
        if (std::string(name) == "rchar:") value = number;
    }
    std::fclose(io);
    return value;
#endif
}

// The system's file, read with nothing around it.
class RawFile {
public:
    static constexpr std::size_t kChunk = 0x8000;

    explicit RawFile(const std::string& path) {
#ifdef _WIN32
        m_handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    }
    ~RawFile() {
#ifdef _WIN32
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
#else
        if (m_fd >= 0) {
            ::close(m_fd);
        }
#endif
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool IsOpen() const {
#ifdef _WIN32
        return m_handle != INVALID_HANDLE_VALUE;
#else
        return m_fd >= 0;
#endif
    }

    // Reads the whole file from its start; returns the bytes read.
    std::uint64_t ReadAll(std::uint8_t* chunk) {
        std::uint64_t total = 0;
#ifdef _WIN32
        SetFilePointerEx(m_handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN);
        DWORD got = 0;
        while (ReadFile(m_handle, chunk, static_cast<DWORD>(kChunk), &got, nullptr) && got > 0) {
            total += got;
        }
#else
        ::lseek(m_fd, 0, SEEK_SET);
        ssize_t got;
        while ((got = ::read(m_fd, chunk, kChunk)) > 0) {
            total += static_cast<std::uint64_t>(got);
        }
#endif
        return total;
    }

private:
#ifdef _WIN32
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
};

}  // namespace kestrova
