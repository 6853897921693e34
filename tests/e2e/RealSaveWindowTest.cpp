// The real players' save games converted in the real window, each as its player
// left it under the game's own name of the file (spaces, commas, an umlaut),
// and Kheros's with the potion the player made renamed after the player: the
// 520 bytes of the player's face block change and no other byte, and the
// backup is the save game as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/resource.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

FaceValues FaceBlockOf(const Bytes& save, std::size_t offset) {
    FaceValues face{};
    std::memcpy(face.data(), save.data() + offset, sizeof face);
    return face;
}

class RealSaveWindowTest : public testing::TestWithParam<RealSaveCase> {};

TEST_P(RealSaveWindowTest, ChangesThePlayersFaceBlockAloneAndBacksUpTheSaveAsItWas) {
    const RealSave& real = *GetParam().save;
    TempDir dir;
    const Bytes original = GetParam().Content();
    ASSERT_EQ(original.size(), real.size);
    const std::string save = dir.Path(real.fileName);
    WriteFileBytes(save, original);
    const FaceCoefficients coefficients = SampleCoefficients(6);
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(coefficients));
    const FaceValues race = SampleRaceValues(2);
    const std::string plugin = dir.Path("race.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", race)}));

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.ToSavePage(face, "Kestrova Highlander", plugin));
    wizard.Type(IDC_SAVE_PATH, save);
    ASSERT_TRUE(wizard.Next(IDC_RESULT_TEXT));
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), std::string(real.fileName) + ".kstrv_bak");
    ASSERT_TRUE(wizard.Finish());

    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = real.faceBlockOffset;
    const FaceValues expected = BlendedFace(FaceBlockOf(original, real.faceBlockOffset), FaceGenValuesOf(coefficients),
                                            race, BlendMode::AllowRacial, BlendMode::ForceFaceGen);
    const Bytes converted = ReadFileBytes(save);
    EXPECT_EQ(converted, WithFaceBlock(image, expected));
    EXPECT_NE(FaceBlockOf(converted, real.faceBlockOffset), FaceBlockOf(original, real.faceBlockOffset));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveWindowTest, testing::ValuesIn(RealSaveCases()),
                         [](const testing::TestParamInfo<RealSaveCase>& info) { return info.param.name; });

}  // namespace

}  // namespace kestrova
