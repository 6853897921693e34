#pragma once
// A built-in race's face values from the game's master file, in every edition:
// first by the race's name, exactly as LoadNamedRace finds any race; when
// the master file does not hold that name (a translated edition names its races
// in its own language) and the name is a built-in race's, by the race's form ID.

#include <cstdint>
#include <string>

#include "core/facegen/FaceTypes.h"
#include "core/races/RaceLookup.h"

namespace kestrova {

enum class RaceFoundBy { Name, FormId };

struct BuiltInRaceLookup {
    RaceLookupResult result = RaceLookupResult::RaceNotFound;
    // Loaded: as LoadNamedRace gives them, or the race record's when found by
    // form ID. Otherwise the earlier values.
    FaceValues raceValues{};
    RaceFoundBy foundBy = RaceFoundBy::Name;
    std::uint32_t formId = 0;  // loaded from a race record: the record's
    bool byBytes = false;      // by name, as LoadNamedRace tells
    // As LoadNamedRace tells; RaceNotFound because the master file breaks the
    // plugin layout before the race's record, or the record lacks a face
    // subrecord: where and what.
    std::string problem;
};

// raceName: in the game's code page, as LoadNamedRace takes it.
BuiltInRaceLookup LoadBuiltInRaceFaceValues(const std::string& masterPath, const std::string& raceName,
                                            const FaceValues& earlierValues);

}  // namespace kestrova
