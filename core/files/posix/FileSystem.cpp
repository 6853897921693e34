#include "core/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "core/files/SystemError.h"

namespace kestrova {

namespace {

int Descriptor(const CMyFile& file) { return static_cast<int>(file.NativeHandle()); }

#ifdef F_OFD_SETLK
// Owned by the open file, so no other descriptor of this process can drop it.
constexpr int kSetRecordLock = F_OFD_SETLK;
#else
constexpr int kSetRecordLock = F_SETLK;
#endif

// The new name reaches the disk with the folder.
void FlushFolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}

}  // namespace

bool OpenForReplacing(const std::string& path, CMyFile& file) {
    // The open refuses a file the user may not write, a read-only one, and one
    // that another opener has locked with flock(2).
    if (!file.Open(path, CMyFile::Mode::ReadWrite)) {
        return false;
    }
    // A write lock over the whole file conflicts with any record lock of
    // another program, shared or not, on any byte.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int locked;
    do {
        locked = ::fcntl(Descriptor(file), kSetRecordLock, &whole);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && (errno == EAGAIN || errno == EACCES)) {
        file.Close();
        return false;
    }
    // Any other failure: the file system keeps no record locks, so none is held.
    return true;
}

bool MoveFileOnto(const std::string& from, CMyFile& target) {
    // Renamed while target still holds its locks, so no locker gets in between.
    const std::string to = target.GetFilePath();
    const bool moved = std::rename(from.c_str(), to.c_str()) == 0;
    target.Close();
    if (moved) {
        FlushFolderOf(to);
    }
    return moved;
}

bool MoveFileToFreeName(const std::string& from, const std::string& to) {
    int moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // The file system (NFS, for one) or the kernel cannot refuse a taken name.
        moved = std::rename(from.c_str(), to.c_str());
    }
    if (moved != 0) {
        return false;
    }
    FlushFolderOf(to);
    return true;
}

void EmptyFile(CMyFile& file) {
    if (::ftruncate(Descriptor(file), 0) != 0) {
        ThrowLastSystemError(file.GetFilePath(), "emptying");
    }
    file.Seek(0, CMyFile::SeekFrom::Begin);
}

void RemoveFileQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void FlushFileToDisk(const CMyFile& file) {
    if (::fsync(Descriptor(file)) != 0) {
        throw FileError(file.GetFilePath(), "the file could not be written to the disk");
    }
}

// Paths of this system use slashes; a backslash is taken as a separator too, as
// in the Windows-style paths that users copy from the game's own tools.
std::size_t FindLastFolderSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

}  // namespace kestrova
