#pragma once
// The save game step of a conversion plan: the save game opened for its
// conversion (core/conversion/OpenedSave.h), held from this step until the
// plan is carried out or let go, its player and race told, and its face block
// found as the conversion will find it, writing nothing.

#include <optional>
#include <string>

#include "core/conversion/FacePatch.h"
#include "core/conversion/OpenedSave.h"
#include "core/plan/ConversionPlan.h"
#include "core/plan/RaceStep.h"
#include "core/races/RaceMatch.h"

namespace kestrova {

enum class SaveStepOutcome {
    Planned,
    CannotOpen,    // the save game does not open for reading and writing
    NotSaveGame,   // it does not begin with the save game's signature
    Damaged,       // its structure is not readable, and the plan refuses the name-alone search
    FaceNotFound,  // no face block of the player is found
    // A read failed (failedFile and failureReason): the save game is then open
    // when it was read and the face block's search failed, and closed otherwise.
    FileFailed,
};

struct SaveStep {
    SaveStepOutcome outcome = SaveStepOutcome::CannotOpen;
    OpenedSave save;  // open from NotSaveGame on, until carried out or let go
    FaceBlockSearch block;
    std::string failedFile;
    std::string failureReason;

    // The save's player's race, and why it is not told.
    SaveRaceTold Race() const;
};

// Opens and reads the plan's save game, and finds its face block with the
// plan's choice of the name-alone search. The file stays open, without
// sharing, in the step's save: the conversion then writes what was checked.
SaveStep PlanSave(const ConversionPlan& plan);

// Whether the face is made for the save's player's race: always Same for the
// save's own race; Unknown when either race is not known.
RaceMatch MatchOf(const ConversionPlan& plan, const SaveStep& save);

}  // namespace kestrova
