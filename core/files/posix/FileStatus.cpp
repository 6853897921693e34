// File status on Linux and other POSIX systems.
//
// Times: last-write is st_mtim, last-access st_atim, to the nanosecond.
// Creation is the birth time that statx(2) reports where the file system keeps
// one, else 0; no POSIX call sets it, so applying a status leaves it alone.
// Attributes: only the read-only bit (1) exists here, set when the owner has no
// write permission; hidden, system, archive and the other bits are always 0,
// and applying a status changes the owner's write permission only.

#include "core/files/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "core/files/SystemError.h"

namespace kestrova {

namespace {

void ReadBirthTime(int fd, FileStatus& status) {
#if defined(STATX_BTIME)
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &info) == 0 && (info.stx_mask & STATX_BTIME) != 0) {
        status.creationTime = static_cast<std::int64_t>(info.stx_btime.tv_sec);
        status.creationNanoseconds = static_cast<std::int32_t>(info.stx_btime.tv_nsec);
    }
#else
    (void)fd;
    (void)status;
#endif
}

[[noreturn]] void Refused(const std::string& path, const char* what) { ThrowLastSystemError(path, what); }

}  // namespace

FileStatus ReadFileStatus(const CMyFile& openFile) {
    FileStatus status;
    const int fd = static_cast<int>(openFile.NativeHandle());
    struct stat info {};
    if (openFile.IsOpen() && ::fstat(fd, &info) == 0) {
        status.lastWriteTime = static_cast<std::int64_t>(info.st_mtim.tv_sec);
        status.lastWriteNanoseconds = static_cast<std::int32_t>(info.st_mtim.tv_nsec);
        status.lastAccessTime = static_cast<std::int64_t>(info.st_atim.tv_sec);
        status.lastAccessNanoseconds = static_cast<std::int32_t>(info.st_atim.tv_nsec);
        ReadBirthTime(fd, status);
    }
    struct stat byPath {};
    if (::stat(openFile.GetFilePath().c_str(), &byPath) == 0 && (byPath.st_mode & S_IWUSR) == 0) {
        status.attributes = kReadOnlyAttribute;
    }
    return status;
}

void ApplyFileStatus(const std::string& path, const FileStatus& status) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Refused(path, "reading the file status");
    }
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        Refused(path, "setting the file status");
    }

    const bool readOnlyNow = (info.st_mode & S_IWUSR) == 0;
    const bool readOnlyWanted = (status.attributes & kReadOnlyAttribute) != 0;
    const auto applyAttributes = [&] {
        if (readOnlyNow == readOnlyWanted) {
            return;
        }
        const mode_t permissions = info.st_mode & 07777;
        const mode_t wanted = readOnlyWanted ? (permissions & ~S_IWUSR) : (permissions | S_IWUSR);
        if (::chmod(path.c_str(), wanted) != 0) {
            Refused(path, "setting the attributes");
        }
    };
    const auto applyTimes = [&] {
        if (status.lastWriteTime == 0) {
            return;
        }
        struct timespec times[2]{};
        if (status.lastAccessTime != 0) {
            times[0].tv_sec = static_cast<time_t>(status.lastAccessTime);
            times[0].tv_nsec = status.lastAccessNanoseconds;
        } else {
            times[0].tv_nsec = UTIME_OMIT;
        }
        times[1].tv_sec = static_cast<time_t>(status.lastWriteTime);
        times[1].tv_nsec = status.lastWriteNanoseconds;
        if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
            Refused(path, "setting the times");
        }
    };

    // Windows refuses new times on a read-only file; keep the same order here.
    if (readOnlyNow) {
        applyAttributes();
        applyTimes();
    } else {
        applyTimes();
        applyAttributes();
    }
}

}  // namespace kestrova
