// The real players' saves, their faces taken both ways: exported and put
// back with the save's own race, every value comes back within what the
// file's thousandths round away; one player's face put into another real
// save of another race gives the save's values plus the source race's, less
// the target race's, to the last bit of single precision; and of the same
// race, the block itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/conversion/Conversion.h"
#include "core/conversion/SaveFace.h"
#include "core/conversion/SaveFaceFit.h"
#include "core/facegen/FaceGenExport.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/MyFile.h"
#include "core/races/BuiltInRaces.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Values of the game's size for the save's player's race.
FaceValues RaceValuesOf(const RealSave& save) {
    // The index found here also selects the values, so GameSizedRaceValues has to follow the order
    // of kBuiltInRaces. An unknown form ID throws, which fails the test and does not let it go on
    // with a wrong race.
    for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
        if (kBuiltInRaces[i].formId == save.raceFormId) return GameSizedRaceValues(i);
    }
    throw std::invalid_argument("no built-in race of that form ID");
}

// Copies with memcpy because the offset need not be aligned for a float. The caller must make sure
// that a whole block follows the offset.
FaceValues BlockOf(const Bytes& bytes, std::size_t offset) {
    FaceValues values{};
    std::memcpy(values.data(), bytes.data() + offset, sizeof values);
    return values;
}

SaveFace ReadFace(const std::string& path) {
    CMyFile file;
    EXPECT_TRUE(file.Open(path, CMyFile::Mode::Read));
    SaveFaceReading reading = ReadSaveFace(file);
    EXPECT_EQ(reading.outcome, SaveFaceOutcome::Read) << reading.problem;
    return reading.face;
}

// Refuses the name-alone search, so these tests rely on the real saves having a readable
// structure.
void Convert(const std::string& path, const FaceValues& faceGen, const FaceValues& race, BlendMode shape,
             BlendMode tone) {
    NoBackupQuestions questions;
    const ConversionResult result =
        ConvertSaveGame(path, faceGen, race, shape, tone, NameAloneSearch::Refused, questions);
    ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failedFile << ": " << result.failureReason;
}

class RealSaveFaceRoundTripTest : public testing::TestWithParam<RealSave> {
protected:
    TempDir dir;
};

TEST_P(RealSaveFaceRoundTripTest, ExportedFacePutBackWithTheSavesOwnRaceGivesEveryValueWithinSixTenThousandths) {
    const RealSave& real = GetParam();
    const std::string path = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(path);
    const SaveFace face = ReadFace(path);
    ASSERT_EQ(face.blockOffset, real.faceBlockOffset);
    // Has to be an ASSERT, since the next line dereferences the race.
    ASSERT_TRUE(face.race);
    EXPECT_EQ(face.race->formId, real.raceFormId);
    const FaceValues race = RaceValuesOf(real);

    const FaceGenCoefficients coefficients = CoefficientsOf(FaceGenFaceOf(face.values, race));
    // A coefficient that had been limited to a range would come back wrong by more than rounding,
    // and the tolerance below would no longer be justified.
    EXPECT_TRUE(coefficients.clamped.empty());
    const std::vector<std::uint8_t> file = FaceGenFileBytes(coefficients.raw);
    const std::string facePath = dir.Path("exported.fg");
    WriteFileBytes(facePath, Bytes(file.begin(), file.end()));
    FaceGenData read;
    ASSERT_EQ(ReadFaceGenFile(facePath, read), FaceGenReadResult::ReadWithoutTexture);
    // ForceFaceGen subtracts the race that the export added, which is why both steps must use the
    // same race values.
    Convert(path, read.faceGenValues, race, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);

    const Bytes converted = ReadFileBytes(path);
    const FaceValues before = BlockOf(original, real.faceBlockOffset), after = BlockOf(converted, real.faceBlockOffset);
    // Rounding to thousandths is off by at most 0.0005: 1.2344 is stored as 1.234 and loses
    // 0.0004. The remaining 0.0001 leaves room for the single-precision steps on the way.
    for (int i = 0; i < kFaceValueCount; ++i) EXPECT_NEAR(after[i], before[i], 0.0006) << i;
    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = real.faceBlockOffset;
    // Puts the block just read into the original and compares the rest, since the values
    // themselves have already been checked with a tolerance.
    EXPECT_EQ(converted, WithFaceBlock(image, after)) << "a byte outside the face block changed";
}

// Each save's face into the next save of the list, all of other races.
TEST_P(RealSaveFaceRoundTripTest, FaceIntoAnotherRealSaveOfAnotherRaceIsTheSumLessTheTargetsRaceToTheLastBit) {
    const RealSave& source = GetParam();
    const auto at = std::find_if(RealSaves().begin(), RealSaves().end(),
                                 [&](const RealSave& save) { return std::string(save.name) == source.name; });
    // The last save of the list wraps around to the first, so each save serves once as source and
    // once as target.
    const RealSave& target = at + 1 == RealSaves().end() ? RealSaves().front() : *(at + 1);
    ASSERT_NE(source.raceFormId, target.raceFormId);
    // A folder of its own keeps the source's copy apart from the target's.
    TempDir sourceDir;
    const SaveFace face = ReadFace(CopyOfRealSave(sourceDir, source));
    const std::string path = CopyOfRealSave(dir, target);
    const Bytes original = ReadFileBytes(path);
    const FaceValues sourceRace = RaceValuesOf(source), targetRace = RaceValuesOf(target);

    const FittedSaveFace fitted =
        FitSaveFace(face.values, sourceRace, targetRace, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    // The modes come from FitSaveFace together with the values and belong with them; passing
    // ForceFaceGen regardless could subtract a race that the values do not contain.
    Convert(path, fitted.faceGenValues, targetRace, fitted.shapeMode, fitted.toneMode);

    FaceValues expected{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        // Kept as a float of its own so that it is rounded before the subtraction, as the
        // comparison to the last bit requires. With a face value of 2^-25 and both races at 1, the
        // sum rounds to 1 and the result is 0, not 2^-25.
        const float sum = face.values[i] + sourceRace[i];
        expected[i] = sum - targetRace[i];
    }
    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = target.faceBlockOffset;
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(image, expected));
}

// The target given the source's race values: the block is copied bit for bit.
TEST_P(RealSaveFaceRoundTripTest, FaceIntoAnotherRealSaveOfTheSameRaceIsTheBlockBitForBit) {
    const RealSave& source = GetParam();
    // Pairs each source with KherosSave(), and that save with the last of the list, so that source
    // and target are different files.
    const RealSave& target = std::string(source.name) == KherosSave().name ? RealSaves().back() : KherosSave();
    TempDir sourceDir;
    const SaveFace face = ReadFace(CopyOfRealSave(sourceDir, source));
    const std::string path = CopyOfRealSave(dir, target);
    const Bytes original = ReadFileBytes(path);
    const FaceValues race = RaceValuesOf(source);

    // With equal races, adding and then subtracting would not always give the value back: 2^-25
    // plus 1 less 1 is 0 in single precision. The exact bytes expected below rule that route out.
    const FittedSaveFace fitted =
        FitSaveFace(face.values, race, race, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    Convert(path, fitted.faceGenValues, race, fitted.shapeMode, fitted.toneMode);

    Bytes expected = original;
    // Uses the raw bytes of the block and not the float values, so the comparison covers every bit
    // pattern as it was stored in the source.
    std::copy(face.block.begin(), face.block.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(target.faceBlockOffset));
    EXPECT_EQ(ReadFileBytes(path), expected);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveFaceRoundTripTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
