#pragma once
// Loading a race's own face values from the game's master file or a plugin.

#include <cstdint>
#include <optional>
#include <string>

#include "core/facegen/FaceTypes.h"

namespace kestrova {

enum class RaceLookupResult {
    Loaded,
    FileNotOpened,
    RaceNotFound,
    NotAPlugin,   // LoadNamedRace: the file does not begin with a plugin's header record
    RaceRefused,  // LoadNamedRace: the race's record, or the races' group, cannot be read
};

// The byte search, for a plugin whose records cannot be read: finds
// "<name>\0DESC", then the FGGS, FGGA and FGTS subrecords after it, wherever
// they lie, and copies their data into raceValues. Values whose subrecord is
// missing keep their previous contents. Never NotAPlugin or RaceRefused.
RaceLookupResult LoadRaceFaceValues(const std::string& pluginPath, const std::string& raceName, FaceValues& raceValues);

struct NamedRaceLookup {
    RaceLookupResult result = RaceLookupResult::RaceNotFound;
    // Loaded from the race's record: its values. Loaded by the byte search:
    // the earlier values with what it wrote into them. Otherwise the earlier values.
    FaceValues raceValues{};
    std::optional<std::uint32_t> formId;  // loaded from the race's record: its form ID as the file holds it
    // The plugin's records cannot be read, and the byte search took the values.
    bool byBytes = false;
    // NotAPlugin, RaceRefused, and byBytes: where and what, in a sentence's words.
    std::string problem;
};

// The race's own record (core/races/RaceRecord.h, FindRaceRecordByName): the first
// race record named raceName exactly, in the game's code page, with its own
// face subrecords. Only when the plugin's layout breaks outside its races'
// group before that record is found does the byte search above stand in.
// A read error of the file throws FileError.
NamedRaceLookup LoadNamedRace(const std::string& pluginPath, const std::string& raceName,
                              const FaceValues& earlierValues);

}  // namespace kestrova
