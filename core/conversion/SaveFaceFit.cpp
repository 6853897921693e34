#include "core/conversion/SaveFaceFit.h"

#include <cstring>

#include "core/facegen/FaceGenExport.h"

namespace kestrova {

namespace {

// With the same race, "facegen" becomes "racial" on the block: both write the
// block's own floats, the first only up to rounding.
BlendMode FitPart(FittedSaveFace& fitted, const FaceValues& saveBlock, int first, int count, BlendMode mode,
                  bool sameRace) {
    if (!sameRace || mode != BlendMode::ForceFaceGen) return mode;
    for (int i = first; i < first + count; ++i) fitted.faceGenValues[i] = saveBlock[i];
    return BlendMode::AllowRacial;
}

}  // namespace

bool SameRaceValues(const FaceValues& a, const FaceValues& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

FittedSaveFace FitSaveFace(const FaceValues& saveBlock, const FaceValues& sourceRace, const FaceValues& targetRace,
                           BlendMode shapeMode, BlendMode toneMode) {
    FittedSaveFace fitted;
    fitted.faceGenValues = FaceGenFaceOf(saveBlock, sourceRace);
    const bool sameRace = SameRaceValues(sourceRace, targetRace);
    fitted.shapeMode = FitPart(fitted, saveBlock, 0, kShapeValueCount, shapeMode, sameRace);
    fitted.toneMode = FitPart(fitted, saveBlock, kShapeValueCount, kToneValueCount, toneMode, sameRace);
    return fitted;
}

}  // namespace kestrova
