// Every real player's save game converted as the wizard and the converter do
// it: the 520 bytes of the player's face block change, no other byte, and the
// backup is the save game as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/conversion/Conversion.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

class RealSaveConversionTest : public testing::TestWithParam<RealSave> {};

TEST_P(RealSaveConversionTest, ChangesThePlayersFaceBlockAloneAndBacksUpTheSaveAsItWas) {
    const RealSave& real = GetParam();
    TempDir dir;
    const std::string path = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(path);
    // Checks the copy against the recorded size first, so that a different file fails here and not
    // later at a wrong offset.
    ASSERT_EQ(original.size(), real.size);
    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = real.faceBlockOffset;
    FaceValues saveFace{};
    // Takes the face from its known offset, independently of the code that searches for it.
    std::memcpy(saveFace.data(), original.data() + real.faceBlockOffset, sizeof saveFace);
    const FaceValues faceGen = FaceGenValuesOf(SampleCoefficients(4));
    const FaceValues race = SampleRaceValues(7);

    NoBackupQuestions questions;
    // Shape and tone get different modes, so both ways of blending are used in one run and
    // swapping them would show.
    const ConversionResult result = ConvertSaveGame(path, faceGen, race, BlendMode::ForceFaceGen,
                                                    BlendMode::AllowRacial, NameAloneSearch::Refused, questions);

    ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failedFile << ": " << result.failureReason;
    const FaceValues expected = BlendedFace(saveFace, faceGen, race, BlendMode::ForceFaceGen, BlendMode::AllowRacial);
    // Makes sure that the conversion has something to change; otherwise an untouched file would
    // pass the next check.
    ASSERT_NE(expected, saveFace);
    // The original with only the block exchanged, so a change to any other byte fails too.
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveConversionTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
