#pragma once
// The installed game's own files, which nothing the wizard writes may replace.

#include <vector>

#include "core/files/RunFiles.h"

namespace kestrova {

class GameFolders;

// The master file and every plugin of the data folder, as the lookup finds
// them (core/files/GameDataFiles.h); none when no game is found.
std::vector<RunFile> InstalledGameFiles(GameFolders& folders);

}  // namespace kestrova
