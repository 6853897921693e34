#pragma once
// kestrova-convert --info: what each save game holds, read and never written.
//
// For each save game, in the order named, its player, level and location, its
// number, play time and the time it was saved, the player's race, the number
// of its plugins, whether its structure is readable and where the face block
// lies (where a conversion would write it). As text, a block of report lines
// per save game with a blank line between them; with --json, one JSON array
// holding one object per save game. A save game that does not open, is not an
// Oblivion save file or whose header is not readable gets its line on standard
// error and, in JSON, an object holding its path, "exitCode" and "message";
// the others are shown all the same.

#include <ostream>

#include "cli/ExitCode.h"
#include "cli/Options.h"

namespace kestrova {

// Done when every save game was read; otherwise the code of the first one that
// was not: SaveGame, or FileError for a read that failed.
ExitCode RunSaveInfo(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace kestrova
