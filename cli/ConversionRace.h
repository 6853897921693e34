#pragma once
// The race a conversion fits the face to, as the command line names it: a
// built-in race from the game's master file, a custom race from its plugin, or
// (--race save) the save game's own from the file that defines it; and the
// check, before anything is written, that the save's player is of that race.

#include <optional>
#include <string>

#include "cli/ExitCode.h"
#include "cli/Options.h"
#include "cli/Report.h"
#include "core/facegen/FaceTypes.h"
#include "core/races/RaceMatch.h"

namespace kestrova {

struct ConversionRace {
    FaceValues values{};
    // The race as the game knows it; nullopt when that is not known (a custom
    // race whose name lies in no race record of its plugin).
    std::optional<ChosenRace> identity;
    std::string file;         // the plugin or master file the values were read from
    std::string description;  // "Imperial (0x00000907)", for the report and the check
    bool fromSave = false;    // --race save: the save's own, which needs no check
};

// Loads the race's face values, says on the report which race it is and where
// it was found, and returns Done, or the failure's code (Race, or SaveGame
// when --race save names a save game that does not open or is none).
ExitCode LoadConversionRace(const Options& options, Report& report, ConversionRace& race);

// The race of the player of the save game that --face names, as --race save
// finds a save's race (in the installed game or --game), for that face's own
// values; the report's line is "Face race", its field "faceRace". Done, or
// the failure's code (Race, or SaveGame when the file does not open).
ExitCode LoadFaceSaveRace(const Options& options, Report& report, ConversionRace& race);

// Done when the save's player is of the race, when either race is not known,
// and with --any-race (the report then says that they differ); RaceMismatch,
// with its line on standard error, otherwise.
ExitCode CheckRaceMatch(const Options& options, Report& report, const ConversionRace& race,
                        const std::optional<SaveRace>& saveRace);

}  // namespace kestrova
