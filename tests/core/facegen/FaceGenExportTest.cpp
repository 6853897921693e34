// A face written as FaceGen stores it: the header FaceGen's programs expect
// for the game's faces, the values in thousandths rounded to nearest, those
// that 16 bits do not hold clamped and told; the file reads back as it was
// written. And a save's face fitted to a race: the sum of the save's values
// and its race's, or, for the same race, the save's block itself.
#include "core/facegen/FaceGenExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/conversion/SaveFaceFit.h"
#include "core/facegen/FaceGenFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Puts four bytes together with the lowest first: 0x25, 0xC4, 0x45, 0x77 give 2001060901. Each
// byte is widened before the shift, because as a plain int a byte of 128 or more shifted by 24
// would reach the sign bit. The caller must see to it that offset + 3 lies within the bytes.
std::uint32_t Uint32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Stricter than ==, which takes 0.0f and -0.0f as equal, and unlike == it accepts a NaN with the
// same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FaceGenExportTest, HeaderIsFaceGensForTheGamesFacesWithoutADetailTexture) {
    std::array<std::int16_t, kFaceValueCount> raw{};
    const std::vector<std::uint8_t> bytes = FaceGenFileBytes(raw);
    // 40 bytes of header and 130 values of 2 bytes each.
    ASSERT_EQ(bytes.size(), 300u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "FRFG0001");
    const struct {
        std::size_t offset;
        std::uint32_t value;
        const char* what;
    } fields[] = {{8, 2001060901, "geometry basis version"},
                  {12, 81, "texture basis version"},
                  {16, 50, "symmetric geometry values"},
                  {20, 30, "asymmetric geometry values"},
                  {24, 50, "symmetric texture values"},
                  {28, 0, "asymmetric texture values"},
                  {32, 0, "reserved"},
                  {36, 0, "detail texture flag"}};
    for (const auto& field : fields) EXPECT_EQ(Uint32At(bytes, field.offset), field.value) << field.what;
}

TEST(FaceGenExportTest, WrittenFileReadsBackAsItsCoefficientsWithoutATexture) {
    std::array<std::int16_t, kFaceValueCount> raw{};
    // Spreads distinct values over the 16-bit range, from -32768 at index 0 to 28717 at index 15,
    // so that swapped bytes, a lost sign or a wrong order would show.
    for (int i = 0; i < kFaceValueCount; ++i) raw[i] = static_cast<std::int16_t>((i * 4099) % 65536 - 32768);
    TempDir dir;
    const std::string path = dir.Path("face.fg");
    const std::vector<std::uint8_t> bytes = FaceGenFileBytes(raw);
    WriteFileBytes(path, Bytes(bytes.begin(), bytes.end()));
    FaceGenData data;
    ASSERT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::ReadWithoutTexture);
    EXPECT_EQ(data.rawCoefficients, raw);
}

TEST(FaceGenExportTest, ValuesBecomeThousandthsRoundedToNearestAndThoseOutside16BitsAreClampedAndTold) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Rounding goes to the nearest thousandth on both sides of zero: -2.5006 becomes -2501, not
    // -2500. The limit applies to the rounded value: the float nearest to -32.768 lies slightly
    // beyond it, about -32768.0016 in thousandths, and still counts as fitting. A NaN is stored as
    // 0 and told like a clamped value.
    const struct {
        float value;
        std::int16_t stored;
        bool clamped;
    } cases[] = {
        {0.0f, 0, false},        {0.0004f, 0, false},       {0.0006f, 1, false},      {-0.0006f, -1, false},
        {1.2344f, 1234, false},  {1.2346f, 1235, false},    {-2.5004f, -2500, false}, {-2.5006f, -2501, false},
        {32.767f, 32767, false}, {-32.768f, -32768, false}, {32.768f, 32767, true},   {-32.769f, -32768, true},
        {1.0e9f, 32767, true},   {-infinity, -32768, true}, {infinity, 32767, true},  {nan, 0, true},
    };
    FaceValues values{};
    // Places the 16 cases at every seventh index, up to 105, and leaves zeros between them, so
    // that a result put at the wrong index is noticed.
    for (std::size_t i = 0; i < std::size(cases); ++i) values[i * 7] = cases[i].value;
    const FaceGenCoefficients coefficients = CoefficientsOf(values);
    std::vector<int> clamped;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(coefficients.raw[i * 7], cases[i].stored) << cases[i].value;
        // The list holds indices into the face, not case numbers, in rising order: 70, 77, 84, 91,
        // 98 and 105.
        if (cases[i].clamped) clamped.push_back(static_cast<int>(i * 7));
    }
    EXPECT_EQ(coefficients.clamped, clamped);
}

TEST(FaceGenExportTest, FaceGensFaceIsTheSavesValuesPlusTheRacesInSinglePrecision) {
    const FaceValues block = SampleRaceValues(31), race = SampleRaceValues(32);
    const FaceValues face = FaceGenFaceOf(block, race);
    for (int i = 0; i < kFaceValueCount; ++i) {
        // Keeping the sum in a float rounds it to single precision, which the face must match bit
        // for bit.
        const float sum = block[i] + race[i];
        EXPECT_TRUE(SameBits(face[i], sum)) << i;
    }
}

// ---- a save's face fitted to the target's race -------------------------------

TEST(SaveFaceFitTest, SameRaceInFaceGenModeGivesTheBlockItselfToBeWrittenAsItIs) {
    const FaceValues block = SampleRaceValues(41), race = SampleRaceValues(42);
    // A separate copy, so that the races can be found the same only by their values and not by
    // their address.
    FaceValues sameRace = race;
    const FittedSaveFace fitted = FitSaveFace(block, race, sameRace, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    // FaceGen mode was asked for, but the fitted modes change to AllowRacial, which goes together
    // with the block's own values instead of the sum.
    EXPECT_EQ(fitted.shapeMode, BlendMode::AllowRacial);
    EXPECT_EQ(fitted.toneMode, BlendMode::AllowRacial);
    for (int i = 0; i < kFaceValueCount; ++i) EXPECT_TRUE(SameBits(fitted.faceGenValues[i], block[i])) << i;
}

TEST(SaveFaceFitTest, EachPartIsFittedByItsOwnMode) {
    const FaceValues block = SampleRaceValues(41), race = SampleRaceValues(42), other = SampleRaceValues(43);
    // A part gets the block itself only if the race is the same and its mode is ForceFaceGen; then
    // its mode turns into AllowRacial. In the other cases it gets the sum and keeps the mode asked
    // for. In the first case the shape is therefore the block and the tone the sum, although both
    // end in the same mode.
    const struct {
        const char* name;
        const FaceValues& target;
        BlendMode shape, tone;
        BlendMode fittedShape, fittedTone;
        bool shapeIsBlock, toneIsBlock;
    } cases[] = {
        {"same race, facegen shape, racial tone", race, BlendMode::ForceFaceGen, BlendMode::AllowRacial,
         BlendMode::AllowRacial, BlendMode::AllowRacial, true, false},
        {"same race, keep shape, facegen tone", race, BlendMode::Keep, BlendMode::ForceFaceGen, BlendMode::Keep,
         BlendMode::AllowRacial, false, true},
        {"another race, facegen both", other, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen,
         BlendMode::ForceFaceGen, false, false},
        {"another race, racial shape, keep tone", other, BlendMode::AllowRacial, BlendMode::Keep,
         BlendMode::AllowRacial, BlendMode::Keep, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedSaveFace fitted = FitSaveFace(block, race, c.target, c.shape, c.tone);
        EXPECT_EQ(fitted.shapeMode, c.fittedShape);
        EXPECT_EQ(fitted.toneMode, c.fittedTone);
        for (int i = 0; i < kFaceValueCount; ++i) {
            // The shape's values come first in the face, and the tone's fill the rest, so the
            // index decides which expectation applies.
            const bool isBlock = i < kShapeValueCount ? c.shapeIsBlock : c.toneIsBlock;
            const float sum = block[i] + race[i];
            EXPECT_TRUE(SameBits(fitted.faceGenValues[i], isBlock ? block[i] : sum)) << i;
        }
    }
}

}  // namespace

}  // namespace kestrova
