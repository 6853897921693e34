#pragma once
// Where the game's master file is, for the built-in races.

#include <string>

namespace kestrova {

// FOLDER/Data/Oblivion.esm, with the system's separator.
std::string MasterFileInFolder(const std::string& gameFolder);

// The master file of the game installed on this system; false with a one-line
// reason, saying where the game was looked for, when none is found.
bool FindInstalledMasterFile(std::string& path, std::string& problem);

}  // namespace kestrova
