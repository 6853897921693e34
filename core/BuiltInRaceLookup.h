#pragma once
// A built-in race's face values from the game's master file, in every edition:
// first by the race's name, exactly as LoadRaceFaceValues finds any race; when
// the master file does not hold that name (a translated edition names its races
// in its own language) and the name is a built-in race's, by the race's form ID.

#include <cstdint>
#include <string>

#include "core/FaceTypes.h"
#include "core/RaceLookup.h"

namespace kestrova {

enum class RaceFoundBy { Name, FormId };

struct BuiltInRaceLookup {
    RaceLookupResult result = RaceLookupResult::RaceNotFound;
    // Loaded by name: the earlier values with what LoadRaceFaceValues wrote
    // into them. Loaded by form ID: the race record's. Otherwise the earlier values.
    FaceValues raceValues{};
    RaceFoundBy foundBy = RaceFoundBy::Name;
    std::uint32_t formId = 0;  // found by form ID: the record's
    // RaceNotFound because the master file breaks the plugin layout before the
    // race's record, or the record lacks a face subrecord: where and what.
    std::string problem;
};

// raceName: in the game's code page, as LoadRaceFaceValues takes it.
BuiltInRaceLookup LoadBuiltInRaceFaceValues(const std::string& masterPath, const std::string& raceName,
                                            const FaceValues& earlierValues);

}  // namespace kestrova
