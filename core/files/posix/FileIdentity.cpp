// File identities on POSIX systems: device and inode numbers.

#include "core/files/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kestrova {

namespace {

// Links followed by hand before the path counts as a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity identity;
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
    return identity;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a symbolic link leads, taken from the link's own folder; empty when it
// cannot be read.
std::string LinkTarget(const std::string& link) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string target(buffer.data(), static_cast<std::size_t>(length));
            return target.empty() || target[0] == '/' ? target : FolderOf(link) + "/" + target;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        // stat(2) opens nothing, so a FIFO or a device is told without waiting.
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) return IdentityOf(info);
        if (errno != ENOENT) return std::nullopt;

        struct stat link {};
        if (::lstat(current.c_str(), &link) == 0) {
            // A link that leads to a free name: a file made through it lands there.
            if (!S_ISLNK(link.st_mode)) return std::nullopt;
            current = LinkTarget(current);
            if (current.empty()) return std::nullopt;
            continue;
        }

        const std::string name = NameOf(current);
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        struct stat folder {};
        if (::stat(FolderOf(current).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return std::nullopt;
        FileIdentity identity = IdentityOf(folder);
        identity.freeName = name;
        return identity;
    }
    return std::nullopt;
}

}  // namespace kestrova
