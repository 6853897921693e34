#pragma once
// The game libraries one Steam folder knows of, from its libraryfolders.vdf.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

struct SteamLibrary {
    std::string folder;
    std::vector<std::string> apps;  // app ids the library's entry lists (the current format only)
};

// A list file larger than this adds nothing: Steam's own are a few KiB (one
// entry per library, one line per app installed in it).
constexpr std::uintmax_t kMaxSteamListSize = 16u << 20;
// The libraries taken from one Steam folder's lists, beside the folder itself:
// Steam keeps one library per drive.
constexpr std::size_t kMaxListedSteamLibraries = 100;

// The Steam folder itself, which is always a library, then the libraries
// listed in its steamapps/libraryfolders.vdf and config/libraryfolders.vdf,
// the first kMaxListedSteamLibraries of them. Both formats Steam has written
// are read: the older flat "LibraryFolders" block of numbered paths, and the
// current one of numbered blocks with "path" and "apps". A missing,
// unreadable, malformed or too large file adds nothing. Libraries are given as
// listed, repeats included.
std::vector<SteamLibrary> ReadSteamLibraries(const std::string& steamFolder);

}  // namespace kestrova
