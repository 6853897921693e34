#pragma once
// The game's own files in its data folder, which no file a run writes may
// replace, whichever of them the run reads.

#include <string>
#include <vector>

#include "core/files/RunFiles.h"

namespace kestrova {

// The game files of the data folder dataFolder (with or without a separator at
// its end), as RunFileRole::GameFile: its Oblivion.esm, then each of listed
// (plugin names, as a save game's plugin list gives them) in that folder, then
// every other .esm or .esp there, whatever the case of its name. Empty when
// dataFolder is empty; a folder that cannot be listed gives the first two only.
std::vector<RunFile> GameDataFiles(const std::string& dataFolder, const std::vector<std::string>& listed);

}  // namespace kestrova
