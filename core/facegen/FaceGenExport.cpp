/*
 * Turns a face into the bytes of a face file in three steps that share no state. FaceGenFaceOf
 * adds the race's values to the save's, CoefficientsOf scales such values to 16-bit thousandths,
 * and FaceGenFileBytes sets the header before those numbers. Only the middle step can lose range,
 * and it reports where it did.
 */
#include "core/facegen/FaceGenExport.h"

#include <cmath>
#include <limits>

namespace kestrova {

namespace {

constexpr char kMagic[] = "FRFG0001";
constexpr std::uint32_t kSymmetricGeometryCount = 50;
constexpr std::uint32_t kAsymmetricGeometryCount = 30;
constexpr std::uint32_t kSymmetricTextureCount = 50;
constexpr std::uint32_t kAsymmetricTextureCount = 0;
constexpr std::uint32_t kReserved = 0;
constexpr std::uint32_t kNoDetailTexture = 0;

void AppendUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

FaceGenCoefficients CoefficientsOf(const FaceValues& values) {
    FaceGenCoefficients coefficients;
    constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
    for (int i = 0; i < kFaceValueCount; ++i) {
        // In double precision: a float times 1000 is exact there, so only the
        // rounding decides.
        const double thousandths = std::round(static_cast<double>(values[i]) * 1000.0);
        double stored = thousandths;
        // Tested first because every comparison with NaN is false: it would otherwise reach the
        // cast to 16 bits, which is undefined for it.
        if (std::isnan(thousandths)) {
            stored = 0;
        } else if (thousandths < kLowest) {
            stored = kLowest;
        } else if (thousandths > kHighest) {
            stored = kHighest;
        }
        // NaN differs from the 0 stored for it, so this one test records it too. A value of 40.0
        // gives 40000, is stored as 32767 and has its index noted.
        if (stored != thousandths) coefficients.clamped.push_back(i);
        coefficients.raw[i] = static_cast<std::int16_t>(stored);
    }
    return coefficients;
}

std::vector<std::uint8_t> FaceGenFileBytes(const std::array<std::int16_t, kFaceValueCount>& raw) {
    // The size of kMagic counts the terminating zero, which is left out: 8 bytes here and eight
    // 32-bit fields make the 40 of kFaceGenHeaderSize.
    std::vector<std::uint8_t> bytes(kMagic, kMagic + sizeof kMagic - 1);
    for (const std::uint32_t field :
         {kFaceGenGeometryBasisVersion, kFaceGenTextureBasisVersion, kSymmetricGeometryCount, kAsymmetricGeometryCount,
          kSymmetricTextureCount, kAsymmetricTextureCount, kReserved, kNoDetailTexture}) {
        AppendUint32(bytes, field);
    }
    for (const std::int16_t value : raw) {
        // Unsigned bits make the shift plain and keep the two's complement pattern: -2 becomes
        // 0xFFFE, written as FE FF.
        const auto bits = static_cast<std::uint16_t>(value);
        bytes.push_back(static_cast<std::uint8_t>(bits));
        bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    return bytes;
}

FaceValues FaceGenFaceOf(const FaceValues& saveBlock, const FaceValues& raceValues) {
    FaceValues face{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        const float sum = saveBlock[i] + raceValues[i];
        face[i] = sum;
    }
    return face;
}

}  // namespace kestrova
