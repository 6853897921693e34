// CMyFile on Linux and other POSIX systems.
//
// There are no share modes here, so every open takes an exclusive flock(2) lock
// and gives up when another opener holds one. A file is emptied only once the
// lock is held, so creating a file that someone else has open never harms it.
// A file without its owner's write permission counts as read-only and is not
// opened for writing, even by a user the system would let through (root), so
// the program treats read-only files the same on every system.
//
// Only regular files are opened. The open itself does not wait: a FIFO that
// nobody writes, or a device, would hold an open (and a FIFO's reads) for ever,
// so every open is made without blocking and anything but a regular file is
// refused before it is read, written or locked.

#include "core/files/MyFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/SystemError.h"

namespace kestrova {

namespace {

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// Largest amount handed to one read(2) or write(2); the system moves no more anyway.
constexpr std::size_t kMaxTransfer = 0x40000000;

}  // namespace

SpecialFile SpecialFileAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SpecialFile::None;
    if (S_ISDIR(info.st_mode)) return SpecialFile::Folder;
    if (S_ISFIFO(info.st_mode)) return SpecialFile::NamedPipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return SpecialFile::Device;
    if (S_ISSOCK(info.st_mode)) return SpecialFile::Socket;
    return SpecialFile::None;
}

CMyFile::~CMyFile() {
    if (IsOpen()) {
        ::close(Descriptor(m_handle));
    }
}

bool CMyFile::Open(const std::string& path, Mode mode) {
    Close();

    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateWrite:
        flags |= O_WRONLY | O_CREAT;
        break;
    case Mode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }

    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }

    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (usable && mode != Mode::Read && (info.st_mode & S_IWUSR) == 0) {
        usable = false;
    }
    if (usable) {
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        usable = locked == 0;
    }
    if (usable && mode == Mode::CreateWrite) {
        usable = ::ftruncate(fd, 0) == 0;
    }
    // Reads and writes of a regular file wait for the disk, as they should.
    if (usable) {
        const int status = ::fcntl(fd, F_GETFL);
        usable = status != -1 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
    }
    if (!usable) {
        ::close(fd);
        return false;
    }

    m_handle = fd;
    m_path = path;
    return true;
}

std::size_t CMyFile::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t ask = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        const ssize_t got = ::read(Descriptor(m_handle), bytes + done, ask);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("read");
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void CMyFile::Write(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t ask = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        const ssize_t put = ::write(Descriptor(m_handle), bytes + done, ask);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put == 0) {
            // Nothing stored and no reason given: the disk has no room.
            errno = ENOSPC;
        }
        if (put <= 0) {
            Fail("write");
        }
        done += static_cast<std::size_t>(put);
    }
}

std::uint64_t CMyFile::Seek(std::int64_t offset, SeekFrom from) {
    const off_t result =
        ::lseek(Descriptor(m_handle), static_cast<off_t>(offset), from == SeekFrom::Begin ? SEEK_SET : SEEK_CUR);
    if (result < 0) {
        Fail("seek");
    }
    return static_cast<std::uint64_t>(result);
}

std::uint64_t CMyFile::GetPosition() const {
    const off_t result = ::lseek(Descriptor(m_handle), 0, SEEK_CUR);
    if (result < 0) {
        Fail("position");
    }
    return static_cast<std::uint64_t>(result);
}

std::uint64_t CMyFile::GetLength() const {
    struct stat info {};
    if (::fstat(Descriptor(m_handle), &info) != 0) {
        Fail("length");
    }
    return static_cast<std::uint64_t>(info.st_size);
}

void CMyFile::Close() {
    if (!IsOpen()) {
        return;
    }
    const int fd = Descriptor(m_handle);
    m_handle = kNoHandle;
    if (::close(fd) != 0) {
        Fail("close");
    }
}

void CMyFile::Fail(const char* what) const { ThrowLastSystemError(m_path, what); }

}  // namespace kestrova
