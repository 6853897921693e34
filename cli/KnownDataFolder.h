#pragma once
// The game's data folder as a conversion knows it, for the check that nothing
// the run writes replaces one of the game's own files.

#include <string>

#include "cli/Options.h"

namespace kestrova {

// The Data folder of --game FOLDER; else that of the installed game, when one
// is found; else the folder of --plugin; else empty: no game folder is known.
std::string KnownDataFolder(const Options& options);

}  // namespace kestrova
