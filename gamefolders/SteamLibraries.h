#pragma once
// The game libraries one Steam folder knows of, from its libraryfolders.vdf.

#include <string>
#include <vector>

namespace kestrova {

struct SteamLibrary {
    std::string folder;
    std::vector<std::string> apps;  // app ids the library's entry lists (the current format only)
};

// The Steam folder itself, which is always a library, then the libraries
// listed in its steamapps/libraryfolders.vdf and config/libraryfolders.vdf.
// Both formats Steam has written are read: the older flat "LibraryFolders"
// block of numbered paths, and the current one of numbered blocks with
// "path" and "apps". A missing, unreadable or malformed file adds nothing.
// Libraries are given as listed, repeats included.
std::vector<SteamLibrary> ReadSteamLibraries(const std::string& steamFolder);

}  // namespace kestrova
