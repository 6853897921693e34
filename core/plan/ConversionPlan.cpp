/*
 * Answers questions about a filled plan without changing it: which face values and modes to write,
 * and which files must not be overwritten.
 */
#include "core/plan/ConversionPlan.h"

#include "core/conversion/SaveFile.h"

namespace kestrova {

FittedSaveFace FittedFaceOf(const ConversionPlan& plan) {
    if (!plan.faceSave) return {plan.faceGenValues, plan.shapeMode, plan.toneMode};
    return FitSaveFace(plan.faceSave->block, plan.faceSave->raceValues, plan.raceValues, plan.shapeMode, plan.toneMode);
}

bool FaceIsTheBackup(const ConversionPlan& plan) {
    // With no save game chosen there is no backup to compare with, and a FaceGen face is not
    // looked at as one.
    if (!plan.faceSave || plan.saveFilePath.empty()) return false;
    // Compared through FindSameFile rather than as strings, with the face file as the only
    // candidate.
    return FindSameFile(BackupPath(plan.saveFilePath), {{RunFileRole::FaceFile, plan.faceFilePath}}).has_value();
}

std::vector<RunFile> OtherRunFilesOf(const ConversionPlan& plan) {
    std::vector<RunFile> files;
    if (!FaceIsTheBackup(plan)) files.push_back({RunFileRole::FaceFile, plan.faceFilePath});
    files.push_back({RunFileRole::RaceFile, plan.raceFilePath});
    for (const std::string& texture : plan.texturePaths) files.push_back({RunFileRole::Texture, texture});
    return files;
}

}  // namespace kestrova
