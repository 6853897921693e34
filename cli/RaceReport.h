#pragma once
// The race of a conversion as the converter tells it: the race its options
// name (RaceChoiceOf), the report's line and field for the race the plan found,
// the failure's line when it was not found, and the check, before anything is
// written, that the save's player is of that race.

#include <string>

#include "cli/ExitCode.h"
#include "cli/Options.h"
#include "cli/Report.h"
#include "core/plan/RaceStep.h"
#include "core/races/RaceMatch.h"

namespace kestrova {

// --race NAME, with --plugin a custom race, without one a built-in race;
// --race save the save game's own.
RaceChoice RaceChoiceOf(const Options& options);

// Whose race the report tells: the conversion's ("Race", "race"), or that of
// the save game taken as the face ("Face race", "faceRace").
struct RaceWording {
    std::string savePath;  // the save game whose own race --race save or the face takes
    const char* label;     // the report's line
    const char* key;       // the JSON field
    const char* whose;     // "the save game's own"
    std::string advice;    // the last sentence of a failure
};
RaceWording ConversionRaceWording(const Options& options);
RaceWording FaceRaceWording(const Options& options);

// Says on the report which race it is and where it was found, and returns
// Done; or the failure's line and code (Race).
ExitCode ReportRaceStep(const RaceStep& step, const RaceWording& wording, Report& report);

// Done when the save's player is of the race, when either race is not known,
// and with --any-race (the report then says that they differ); RaceMismatch,
// with its line on standard error, otherwise.
ExitCode CheckRaceMatch(const Options& options, Report& report, RaceMatch match, const RaceStep& race,
                        const SaveRaceTold& saveRace);

}  // namespace kestrova
