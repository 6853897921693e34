#pragma once
// The race step of a conversion plan: the race the user chose, found in the
// game's files, with its own face values and the race as the game knows it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/plan/ConversionPlan.h"
#include "core/races/BuiltInRaceLookup.h"
#include "core/races/RaceMatch.h"
#include "core/races/SaveRaceLookup.h"

namespace kestrova {

// Where the game's master file is, as the front end found the game: its path,
// or why it is not known (a one-line reason saying where it was looked for).
struct MasterLocation {
    std::string path;
    std::string problem;
};

// The race named by the user.
struct RaceChoice {
    enum class Kind {
        BuiltIn,  // one of the game's races, by its English name in any letter case, from the master file
        // A race of the master file by any name it holds: a built-in race's
        // English one (exactly), or the master file's own, as a translated
        // edition names its races.
        MasterNamed,
        Custom,   // the race named exactly so in the plugin's race records
        SaveOwn,  // the save game's own player's race, from the file that defines it
    };
    Kind kind = Kind::BuiltIn;
    std::string name;        // BuiltIn, MasterNamed and Custom, in UTF-8
    std::string pluginPath;  // Custom
};

// The most characters a race's name has.
constexpr std::size_t kMaxRaceNameLength = 254;

enum class RaceStepOutcome {
    Planned,
    NotBuiltIn,         // BuiltIn: the name is none of the game's races
    NoMasterFile,       // the game's master file is not known; problem says why
    NameTooLong,        // more than kMaxRaceNameLength characters
    NotInCodePage,      // the name has a character the game's code page lacks
    FileNotOpened,      // the file does not open
    NotAPlugin,         // the file does not begin with a plugin's header record
    RaceRefused,        // the race's record, or the races' group, cannot be read; problem says where
    RaceNotFound,       // no race of that name; problem, when not empty, says why the records were not all read
    SaveRaceUnknown,    // SaveOwn: the save does not tell its player's race; problem says why
    SaveRaceNotLoaded,  // SaveOwn: the save's race is not loaded from its file; saveLookup says why
};

struct RaceStep {
    RaceStepOutcome outcome = RaceStepOutcome::RaceNotFound;
    RaceChoice::Kind kind = RaceChoice::Kind::BuiltIn;  // as chosen
    std::string name;  // the name it goes by: a built-in race's English one, the typed one, or its record's
    std::string file;  // the file read, or looked in
    std::string problem;
    // Planned from its record found by its form ID rather than its name.
    bool byFormId = false;
    std::uint32_t foundFormId = 0;
    // Planned, or RaceNotFound, by searching the plugin's bytes for the name,
    // as its records cannot be read (problem says why).
    bool byBytes = false;
    // SaveOwn: the save's race, and its lookup.
    std::optional<SaveRace> saveRace;
    SaveRaceLookup saveLookup;
    // The race's values; when it is not planned, the earlier values, with
    // what the byte search wrote into them.
    FaceValues values{};
    // Planned: the race as the game knows it (none for SaveOwn, which needs
    // no match), whether it is the save's own, and how the report and the
    // questions name it: "Imperial (0x00000907)", "Highlander (0x01000D62 of Highlands.esp)".
    std::optional<ChosenRace> identity;
    bool fromSave = false;
    std::string description;
};

// The save game's race for SaveOwn: the race it gives its player, or nullopt
// with why it gives none.
struct SaveRaceTold {
    std::optional<SaveRace> race;
    std::string whyUnknown;
};

// Finds the race the user chose. The byte search (core/races/RaceLookup.h)
// starts from earlierValues. A read error of a file throws FileError.
RaceStep FindRace(const RaceChoice& choice, const MasterLocation& master, const SaveRaceTold& saveRace,
                  const FaceValues& earlierValues = {});

// Finds the race as FindRace does, from the plan's earlier values, which then
// become the step's; when it is planned, the plan's race is set too: its
// name, file, identity and whether it is the save's own.
RaceStep PlanRace(ConversionPlan& plan, const RaceChoice& choice, const MasterLocation& master,
                  const SaveRaceTold& saveRace = {});

}  // namespace kestrova
