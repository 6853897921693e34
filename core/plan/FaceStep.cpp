/*
 * Plans the face by the file's content: a save game goes through PlanSaveAsFace, anything else is
 * read as a FaceGen file. Both paths end by setting the face values, the texture flag, faceSave
 * and the path together, so that nothing of an earlier choice of the other kind stays in the plan.
 */
#include "core/plan/FaceStep.h"

#include "core/facegen/FaceGenExport.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/MyFile.h"

namespace kestrova {

namespace {

FaceStep PlanSaveAsFace(ConversionPlan& plan, const std::string& path, const MasterLookup& master) {
    FaceStep step;
    step.isSaveGame = true;
    SaveFaceReading reading;
    {
        CMyFile file;
        // The step still holds its initial outcome, CannotOpen.
        if (!file.Open(path, CMyFile::Mode::Read)) return step;
        reading = ReadSaveFace(file);
    }
    switch (reading.outcome) {
    case SaveFaceOutcome::NotASaveGame:
        step.outcome = FaceStepOutcome::NotAFaceFile;
        return step;
    case SaveFaceOutcome::Damaged:
        step.outcome = FaceStepOutcome::SaveDamaged;
        step.problem = reading.problem;
        return step;
    case SaveFaceOutcome::FaceNotFound:
        step.outcome = FaceStepOutcome::FaceNotFound;
        return step;
    case SaveFaceOutcome::Read:
        break;
    }
    step.save = std::move(reading.face);
    // The game is looked for only for a race the save tells.
    const MasterLocation location = step.save.race ? master() : MasterLocation{};
    step.race = FindRace({RaceChoice::Kind::SaveOwn, {}, {}}, location, {step.save.race, step.save.whyRaceUnknown});
    // The save's face and the failed race search stay in the step, so the caller can tell why. The
    // plan has not been touched up to here.
    if (step.race.outcome != RaceStepOutcome::Planned) {
        step.outcome = FaceStepOutcome::RaceNotPlanned;
        return step;
    }
    plan.faceSave = FaceSave{step.save.values, step.race.values};
    // The block alone is not the whole face: the race's own values belong to it, so a later fit to
    // another race needs both parts, which faceSave keeps.
    plan.faceGenValues = FaceGenFaceOf(step.save.values, step.race.values);
    plan.texture.Release();
    plan.hasTexture = false;
    plan.faceFilePath = path;
    step.outcome = FaceStepOutcome::Planned;
    return step;
}

}  // namespace

FaceStep PlanFace(ConversionPlan& plan, const std::string& path, const MasterLookup& master) {
    if (IsSaveGameFile(path)) return PlanSaveAsFace(plan, path, master);
    FaceStep step;
    // The plan is handed over as the FaceGenData it derives from, so the values and texture go
    // straight into it; only the fields outside that base are set below.
    switch (ReadFaceGenFile(path, plan)) {
    case FaceGenReadResult::OpenFailed:
        return step;
    case FaceGenReadResult::Malformed:
        step.outcome = FaceStepOutcome::NotAFaceFile;
        return step;
    case FaceGenReadResult::ReadWithoutTexture:
        plan.hasTexture = false;
        break;
    case FaceGenReadResult::ReadWithTexture:
        plan.hasTexture = true;
        break;
    }
    // faceSave decides how FittedFaceOf treats the values, so one left from an earlier save game
    // would have this face fitted as that save's.
    plan.faceSave.reset();
    plan.faceFilePath = path;
    step.outcome = FaceStepOutcome::Planned;
    return step;
}

}  // namespace kestrova
