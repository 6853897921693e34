#include "core/BuiltInRaceLookup.h"

#include "core/BuiltInRaces.h"
#include "core/RaceRecord.h"

namespace kestrova {

BuiltInRaceLookup LoadBuiltInRaceFaceValues(const std::string& masterPath, const std::string& raceName,
                                            const FaceValues& earlierValues) {
    BuiltInRaceLookup lookup;
    lookup.raceValues = earlierValues;
    lookup.result = LoadRaceFaceValues(masterPath, raceName, lookup.raceValues);
    const BuiltInRace* race = FindBuiltInRace(raceName);
    if (lookup.result != RaceLookupResult::RaceNotFound || race == nullptr) return lookup;

    const RaceRecordLookup record = FindRaceRecord(masterPath, race->formId);
    switch (record.outcome) {
    case RaceRecordOutcome::Found:
        lookup.result = RaceLookupResult::Loaded;
        lookup.raceValues = record.race.faceValues;
        lookup.foundBy = RaceFoundBy::FormId;
        lookup.formId = record.race.formId;
        break;
    case RaceRecordOutcome::FileNotOpened:  // taken by another program since the search by name
        lookup.result = RaceLookupResult::FileNotOpened;
        break;
    case RaceRecordOutcome::Malformed:
        lookup.problem = record.problem;
        break;
    case RaceRecordOutcome::NotFound:
        break;
    }
    return lookup;
}

}  // namespace kestrova
