#include "core/races/BuiltInRaceLookup.h"

#include "core/races/BuiltInRaces.h"
#include "core/races/RaceRecord.h"

namespace kestrova {

BuiltInRaceLookup LoadBuiltInRaceFaceValues(const std::string& masterPath, const std::string& raceName,
                                            const FaceValues& earlierValues) {
    BuiltInRaceLookup lookup;
    const NamedRaceLookup byName = LoadNamedRace(masterPath, raceName, earlierValues);
    lookup.result = byName.result;
    lookup.raceValues = byName.raceValues;
    lookup.formId = byName.formId.value_or(0);
    lookup.byBytes = byName.byBytes;
    lookup.problem = byName.problem;
    const BuiltInRace* race = FindBuiltInRace(raceName);
    if (lookup.result != RaceLookupResult::RaceNotFound || race == nullptr) return lookup;

    const RaceRecordLookup record = FindRaceRecord(masterPath, race->formId);
    switch (record.outcome) {
    case RaceRecordOutcome::Found:
        lookup.result = RaceLookupResult::Loaded;
        lookup.raceValues = record.race.faceValues;
        lookup.foundBy = RaceFoundBy::FormId;
        lookup.formId = record.race.formId;
        lookup.byBytes = false;
        lookup.problem.clear();
        break;
    case RaceRecordOutcome::FileNotOpened:  // taken by another program since the search by name
        lookup.result = RaceLookupResult::FileNotOpened;
        break;
    case RaceRecordOutcome::Malformed:
        lookup.problem = record.problem;
        break;
    case RaceRecordOutcome::NotFound:
    case RaceRecordOutcome::NotAPlugin:  // never by form ID
    case RaceRecordOutcome::Unreadable:
        break;
    }
    return lookup;
}

}  // namespace kestrova
