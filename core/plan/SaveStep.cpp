/*
 * Opens the plan's save game, looks for its face block and turns what happened into one outcome,
 * so that a FileError is reported in the step instead of leaving PlanSave. The step carries the
 * open save, from whose reading Race and MatchOf later answer.
 */
#include "core/plan/SaveStep.h"

#include "core/files/FileError.h"

namespace kestrova {

SaveRaceTold SaveStep::Race() const { return {SaveRaceOf(save.reading), WhySaveRaceIsUnknown(save.reading)}; }

SaveStep PlanSave(const ConversionPlan& plan) {
    SaveStep step;
    try {
        step.save = OpenSaveForConversion(plan.saveFilePath);
        // The outcome is still its default, CannotOpen.
        if (!step.save.IsOpen()) return step;
        if (!step.save.signature) {
            step.outcome = SaveStepOutcome::NotSaveGame;
            return step;
        }
        // step.save is already assigned here, so a search that throws leaves the save open in the
        // step.
        step.block = FindFaceBlock(*step.save.file, plan.saveFilePath, step.save.reading, plan.nameAlone);
    } catch (const FileError& error) {
        step.outcome = SaveStepOutcome::FileFailed;
        step.failedFile = error.Path();
        step.failureReason = error.Reason();
        return step;
    }
    switch (step.block.result) {
    case PatchResult::Found:
        step.outcome = SaveStepOutcome::Planned;
        break;
    case PatchResult::Damaged:
        step.outcome = SaveStepOutcome::Damaged;
        break;
    case PatchResult::NotFound:
        step.outcome = SaveStepOutcome::FaceNotFound;
        break;
    }
    return step;
}

RaceMatch MatchOf(const ConversionPlan& plan, const SaveStep& save) {
    // Decided before MatchRaces, since a race taken from the save has no identity in the plan to
    // compare.
    if (plan.raceFromSave) return RaceMatch::Same;
    return MatchRaces(SaveRaceOf(save.save.reading), plan.raceIdentity);
}

}  // namespace kestrova
