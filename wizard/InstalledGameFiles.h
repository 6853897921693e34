#pragma once
// The installed game's own files: its master file, where the races are
// found, and the files nothing the wizard writes may replace.

#include <vector>

#include "core/files/RunFiles.h"
#include "core/plan/RaceStep.h"

namespace kestrova {

class GameFolders;

// The master file and every plugin of the data folder, as the lookup finds
// them (core/files/GameDataFiles.h); none when no game is found.
std::vector<RunFile> InstalledGameFiles(GameFolders& folders);

// The master file as the lookup finds it, or the message that says why it is
// not found.
MasterLocation InstalledMaster(GameFolders& folders);

}  // namespace kestrova
