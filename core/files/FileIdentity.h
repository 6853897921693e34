#pragma once
// Which file a path names, told by the file itself rather than by its name, so
// that two paths leading to one file by hard links, symbolic links, other
// spellings or short names are known as the same file.

#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {

// A file that exists is known by its volume and its index there: the device and
// inode on POSIX systems, the volume serial number and file index on Windows.
// A name where no file is yet is known by the folder it would be made in and
// its name there (a symbolic link that leads nowhere yet, by where it leads), so
// that two names of one future file are known as the same too.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;  // of the file, or of the folder a free name is in
    std::string freeName;     // empty for a file that exists

    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index && freeName == other.freeName;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of what path names, following symbolic links. Empty when it
// cannot be told: the folder does not exist or may not be looked into, or the
// system gives no identity (some devices). Opens nothing that could block or
// change anything.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace kestrova
