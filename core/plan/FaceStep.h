#pragma once
// The face step of a conversion plan: the face read from a FaceGen file, or
// taken from a save game's player (known by its content, whatever its name)
// with its race's own values, found as the save game's own race is.

#include <functional>
#include <string>

#include "core/conversion/SaveFace.h"
#include "core/plan/ConversionPlan.h"
#include "core/plan/RaceStep.h"

namespace kestrova {

enum class FaceStepOutcome {
    Planned,
    CannotOpen,      // the file does not open
    NotAFaceFile,    // neither a FaceGen file nor a save game
    SaveDamaged,     // a save game whose structure is not readable; problem says why
    FaceNotFound,    // a save game whose player's record holds no face block
    RaceNotPlanned,  // a save game whose player's race is not found: race says why
};

struct FaceStep {
    FaceStepOutcome outcome = FaceStepOutcome::CannotOpen;
    bool isSaveGame = false;
    SaveFace save;  // of a save game, once read
    RaceStep race;  // of a save game: its player's race, as the save's own race is found
    std::string problem;
};

// Where the game's master file is, asked only when a save game's race is to be found.
using MasterLookup = std::function<MasterLocation()>;

// Reads the face file and, when it is planned, sets the plan's face: its
// values and texture, or the save game's face, and the face file's path. A
// face that is not read leaves the plan as it was. A read error of a file
// throws FileError.
FaceStep PlanFace(ConversionPlan& plan, const std::string& path, const MasterLookup& master);

}  // namespace kestrova
