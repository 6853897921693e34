// The question before a face is fitted to a player of another race, in the
// real window: the real save game's player is an Argonian, the race chosen
// comes from a generated master file of the game that the registry names. Back
// asks nothing; No, and Enter on the question, keep the save page and every
// file as it was; Yes converts; the player's own race asks nothing. A damaged
// save asks whether to write the face by the player's name alone, as alike.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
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

// Presses Next and answers the question that comes, of that caption, with Enter.
::testing::AssertionResult NextAnsweredWithEnter(WizardSession& wizard, const std::string& text,
                                                 const std::string& caption) {
    wizard.Driver().PressLater(kNextButton);
    const std::optional<MessageBoxSeen> box = wizard.Driver().WaitForMessageBox();
    if (!box) return ::testing::AssertionFailure() << "no question came";
    const bool matches = box->text == text && box->caption == caption;
    if (!wizard.Driver().AnswerWithEnter(*box)) return ::testing::AssertionFailure() << "Enter did not close the box";
    if (!matches) return ::testing::AssertionFailure() << "the box was \"" << box->caption << "\": " << box->text;
    return ::testing::AssertionSuccess();
}

TEST_F(RaceQuestionWindowTest, EnterOnTheQuestionKeepsThePageAndEveryFileAsItWas) {
    WizardSession wizard;
    ToSavePage(wizard, kImperial);
    ASSERT_TRUE(NextAnsweredWithEnter(wizard, kQuestion, "Race confirmation"));
    wizard.Sync();
    EXPECT_TRUE(wizard.OnPage(IDC_SAVE_PATH));
    EXPECT_EQ(ReadFileBytes(save), original);
    EXPECT_FALSE(std::filesystem::exists(save + ".kstrv_bak"));
    ASSERT_TRUE(wizard.Cancel());
    EXPECT_EQ(ReadFileBytes(save), original);
}

// The real save cut short by one byte: the question names the reason, Enter
// keeps every file as it was, Yes writes the face where the name leads.
TEST_F(RaceQuestionWindowTest, DamagedSaveAsksWhetherToWriteByTheNameAndEnterKeepsEveryFile) {
    Bytes damaged = original;
    damaged.pop_back();
    WriteFileBytes(save, damaged);
    const std::string question =
        "This save file is damaged: the world spaces do not end at the end of the file.\n"
        "The face can only be found by the player's name alone, which may write it in the wrong place.\n"
        "Do you wish to write the face by the player's name alone?";
    WizardSession wizard;
    ToSavePage(wizard, kImperial);
    EXPECT_TRUE(WaitUntil([&] {
        return wizard.Text(IDC_SAVE_SUMMARY) == "Kheros, level 16, Bruma Fighters Guild, 2022-06-10 03:30 (damaged)";
    })) << wizard.Text(IDC_SAVE_SUMMARY);
    ASSERT_TRUE(NextAnsweredWithEnter(wizard, question, "Damaged save file"));
    wizard.Sync();
    EXPECT_TRUE(wizard.OnPage(IDC_SAVE_PATH));
    EXPECT_EQ(ReadFileBytes(save), damaged);
    EXPECT_FALSE(std::filesystem::exists(save + ".kstrv_bak"));

    ASSERT_TRUE(wizard.PressShowing(kNextButton, question, "Damaged save file", IDYES));
    ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    ASSERT_TRUE(wizard.Finish());
    const Bytes converted = Converted(kImperial);
    EXPECT_EQ(ReadFileBytes(save), Bytes(converted.begin(), converted.end() - 1));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), damaged);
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
