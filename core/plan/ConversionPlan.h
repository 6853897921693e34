#pragma once
// What one conversion will do, filled step by step from the user's choices,
// each step checked as it is taken: the face (core/plan/FaceStep.h), the race
// it is fitted to (core/plan/RaceStep.h), the modes, the save game and its face
// block (core/plan/SaveStep.h), and the files the run writes
// (core/plan/OutputCheck.h). The converter fills it from its options and
// prints it, which is its dry run; the wizard's pages fill it page by page.
// Both carry it out the same way (core/plan/PlanExecution.h).

#include <optional>
#include <string>
#include <vector>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFaceFit.h"
#include "core/facegen/FaceGenFile.h"
#include "core/facegen/FaceTypes.h"
#include "core/files/RunFiles.h"
#include "core/races/RaceMatch.h"

namespace kestrova {

// A save game taken as the face: its player's face block and its race's own
// values, whose sum is then faceGenValues.
struct FaceSave {
    FaceValues block{};
    FaceValues raceValues{};
};

struct ConversionPlan : FaceGenData {  // rawCoefficients, faceGenValues, texture
    // The face: a FaceGen file, or a save game whose player's face is taken.
    std::string faceFilePath;
    bool hasTexture = false;           // a FaceGen file with a texture, in texture
    std::optional<FaceSave> faceSave;  // set when the face is a save game

    // The race the face is fitted to: its values, the name it goes by, the
    // master or plugin file it was read from, and the race as the game knows
    // it, by which the save's player's race is matched; nullopt when that is
    // not known (a custom race whose name lies in no race record of its plugin).
    FaceValues raceValues{};
    std::string raceName;
    std::string raceFilePath;
    std::optional<ChosenRace> raceIdentity;
    bool raceFromSave = false;  // the save game's own player's race, which needs no match

    BlendMode shapeMode = BlendMode::ForceFaceGen;
    BlendMode toneMode = BlendMode::ForceFaceGen;

    std::string saveFilePath;
    // Allowed once the user chose to write the face of a damaged save game by
    // the player's name alone.
    NameAloneSearch nameAlone = NameAloneSearch::Refused;

    // Every texture the run writes, so that nothing else it writes replaces one.
    std::vector<std::string> texturePaths;
};

// The values and modes the save game is written with: the FaceGen face as it
// is, or a save game's face fitted to the race (core/conversion/SaveFaceFit.h).
FittedSaveFace FittedFaceOf(const ConversionPlan& plan);

// Whether the face is a save game and its file is the save game's backup: the
// undo. That backup is then kept as it is, never rewritten.
bool FaceIsTheBackup(const ConversionPlan& plan);

// The files the run reads besides the save game (the face file, unless it is
// the backup kept, and the race's file) and the textures it writes, for the
// check that the backup replaces none of them.
std::vector<RunFile> OtherRunFilesOf(const ConversionPlan& plan);

}  // namespace kestrova
