#pragma once
// A save game's face taken as the face of a conversion. As FaceGen sees it,
// the face is the save's block plus its race's own values (FaceGenFaceOf);
// the conversion then fits it to the target's race as it fits a FaceGen face.
// When both races' values are the same, "facegen" gives back the block
// itself: the block is then copied bit for bit rather than through the sum
// and the difference, which single precision need not bring back exactly.

#include "core/facegen/FaceTypes.h"

namespace kestrova {

// The values and modes to convert with: they write what the modes asked for
// would write with the FaceGen face FaceGenFaceOf(saveBlock, sourceRace).
struct FittedSaveFace {
    FaceValues faceGenValues{};
    BlendMode shapeMode = BlendMode::ForceFaceGen;
    BlendMode toneMode = BlendMode::ForceFaceGen;
};

// Whether the two races' values are the same, bit for bit.
bool SameRaceValues(const FaceValues& a, const FaceValues& b);

FittedSaveFace FitSaveFace(const FaceValues& saveBlock, const FaceValues& sourceRace, const FaceValues& targetRace,
                           BlendMode shapeMode, BlendMode toneMode);

}  // namespace kestrova
