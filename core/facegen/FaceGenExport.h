#pragma once
// A face as FaceGen's own programs store it: the file that the export of a
// save's face writes, read back by ReadFaceGenFile.
//
// The layout, every number little-endian: the magic "FRFG0001"; the versions
// of the geometry and texture bases the face is made in (those of the game's
// own FaceGen data: 2001060901 and 81); the counts of symmetric and
// asymmetric geometry values and of symmetric and asymmetric texture values
// (50, 30, 50, 0); a reserved 0; the detail texture's flag (0: none), 32 bits
// each, 40 bytes in all; then the 130 values, each a signed 16-bit number of
// thousandths. Without a detail texture nothing follows.

#include <array>
#include <cstdint>
#include <vector>

#include "core/facegen/FaceTypes.h"

namespace kestrova {

constexpr std::uint32_t kFaceGenGeometryBasisVersion = 2001060901;
constexpr std::uint32_t kFaceGenTextureBasisVersion = 81;
constexpr std::size_t kFaceGenHeaderSize = 40;
constexpr std::size_t kFaceGenFileSize = kFaceGenHeaderSize + 2 * kFaceValueCount;

struct FaceGenCoefficients {
    std::array<std::int16_t, kFaceValueCount> raw{};
    // The indices, in order, of the values that 16 bits of thousandths do not
    // hold: stored as the nearest number they hold (-32768 or 32767).
    std::vector<int> clamped;
};

// Each value times 1000, rounded to nearest (halves away from zero); a value
// that is not a number is stored as 0 and counted as clamped.
FaceGenCoefficients CoefficientsOf(const FaceValues& values);

// The whole file: the header, then the coefficients.
std::vector<std::uint8_t> FaceGenFileBytes(const std::array<std::int16_t, kFaceValueCount>& raw);

// The face as FaceGen sees it, from a save's face block and the race's own
// values: the game shows the race's values plus the save's, so each value is
// the sum, in single precision.
FaceValues FaceGenFaceOf(const FaceValues& saveBlock, const FaceValues& raceValues);

}  // namespace kestrova
