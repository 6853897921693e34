#pragma once
// Where the converter's options say the game is: its master file, for the
// built-in races and the save's own, and its data folder, for the check that
// nothing the run writes replaces one of the game's own files.

#include <string>

#include "cli/Options.h"
#include "core/plan/RaceStep.h"

namespace kestrova {

// The master file in the folder that --game names, else the installed game's,
// else why none is found.
MasterLocation MasterLocationOf(const Options& options);

// The Data folder of --game FOLDER; else that of the installed game, when one
// is found; else the folder of --plugin; else empty: no game folder is known.
std::string KnownDataFolder(const Options& options);

}  // namespace kestrova
