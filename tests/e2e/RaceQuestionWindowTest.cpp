// The question before a face is fitted to a player of another race, in the
// real window: the real save game's player is an Argonian, the race chosen
// comes from a generated master file of the game that the registry names. Back
// asks nothing; No keeps the save page and every file as it was; Yes converts;
// the player's own race asks nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "res/resource.h"
#include "tests/e2e/support/GameRegistry.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

constexpr int kArgonian = 0;
constexpr int kImperial = 5;

const char kQuestion[] =
    "The player of this save file is of another race than the one the face is being fitted to.\n"
    "The player's race: Argonian\nThe face's race: Imperial\nDo you wish to continue?";

class RaceQuestionWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string game = dir.Path("Oblivion") + "\\";
        std::filesystem::create_directories(game + "Data");
        WriteFileBytes(game + "Data\\Oblivion.esm", BuildMasterFile(MasterEdition::English));
        ASSERT_TRUE(SetGameFolder(game));
        WriteFileBytes(face, BuildFaceGenFile(coefficients));
        WriteFileBytes(save, original);
    }

    void TearDown() override { EXPECT_TRUE(RemoveGameKey()); }

    // Walks to the save page with the race chosen and the save game typed.
    void ToSavePage(WizardSession& wizard, int race) {
        ASSERT_TRUE(wizard.Opened());
        ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
        wizard.Type(IDC_FACEGEN_PATH, face);
        ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));
        wizard.Driver().ChooseComboItem(IDC_RACE_LIST, race);
        ASSERT_TRUE(wizard.Next(IDC_SHAPE_KEEP));
        ASSERT_TRUE(wizard.Next(IDC_SAVE_PATH));
        wizard.Type(IDC_SAVE_PATH, save);
    }

    // The real save game with the face fitted to the race's values.
    Bytes Converted(std::size_t race) const {
        SaveGameImage image;
        image.bytes = original;
        image.faceBlockOffset = KherosSave().faceBlockOffset;
        FaceValues saveFace{};
        std::memcpy(saveFace.data(), original.data() + image.faceBlockOffset, sizeof saveFace);
        return WithFaceBlock(image, BlendedFace(saveFace, FaceGenValuesOf(coefficients), BuiltInRaceValues(race),
                                                BlendMode::ForceFaceGen, BlendMode::ForceFaceGen));
    }

    TempDir dir;
    FaceCoefficients coefficients = SampleCoefficients(5);
    std::string face = dir.Path("face.fg");
    std::string save = dir.Path(KherosSave().fileName);
    Bytes original = ReadFileBytes(RealSavePath(KherosSave()));
};

TEST_F(RaceQuestionWindowTest, AnotherRaceAsksOnNextAndNoKeepsEveryFileAsItWasAndYesConverts) {
    WizardSession wizard;
    ToSavePage(wizard, kImperial);
    ASSERT_TRUE(wizard.Back(IDC_SHAPE_KEEP));
    ASSERT_TRUE(wizard.Next(IDC_SAVE_PATH));
    EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), save);

    ASSERT_TRUE(wizard.PressShowing(kNextButton, kQuestion, "Race confirmation", IDNO));
    wizard.Sync();
    EXPECT_TRUE(wizard.OnPage(IDC_SAVE_PATH));
    EXPECT_EQ(ReadFileBytes(save), original);
    EXPECT_FALSE(std::filesystem::exists(save + ".kstrv_bak"));

    ASSERT_TRUE(wizard.PressShowing(kNextButton, kQuestion, "Race confirmation", IDYES));
    ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    ASSERT_TRUE(wizard.Finish());
    EXPECT_EQ(ReadFileBytes(save), Converted(kImperial));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

TEST_F(RaceQuestionWindowTest, ThePlayersOwnRaceAsksNothing) {
    WizardSession wizard;
    ToSavePage(wizard, kArgonian);
    ASSERT_TRUE(wizard.Next(IDC_RESULT_TEXT));
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    ASSERT_TRUE(wizard.Finish());
    EXPECT_EQ(ReadFileBytes(save), Converted(kArgonian));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

}  // namespace

}  // namespace kestrova
