// The question before a face is fitted to a player of another race, in the Qt
// wizard: the real save game's player is an Argonian, the race chosen comes
// from a generated master file of the game found in a Steam home. No keeps the
// save page and every file as it was; Yes converts; the player's own race asks
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "framework/UiConstants.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

constexpr std::size_t kArgonian = 0;
constexpr std::size_t kImperial = 5;

class QtRaceQuestionTest : public ::testing::Test {
protected:
    QtRaceQuestionTest() {
        const std::string game = FakeLinuxHome::InstallGame(home.Home() + "/.local/share/Steam");
        WriteFileBytes(game + "/Data/Oblivion.esm", BuildMasterFile(MasterEdition::English));
        WriteFileBytes(face, BuildFaceGenFile(coefficients));
        WriteFileBytes(save, original);
    }

    // Walks to the save page with the race chosen and the save game typed.
    void ToSavePage(QtWizardSession& wizard, std::size_t race) {
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        wizard.Choose(IDC_RACE_LIST, static_cast<int>(race));
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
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
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
    FaceCoefficients coefficients = SampleCoefficients(5);
    std::string face = dir.Path("face.fg");
    std::string save = dir.Path(KherosSave().fileName);
    Bytes original = ReadFileBytes(RealSavePath(KherosSave()));
};

TEST_F(QtRaceQuestionTest, AnotherRaceAsksAndNoKeepsEveryFileAsItWasAndYesConverts) {
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        ToSavePage(wizard, kImperial);
        wizard.Answer(ui::kAnswerNo);
        wizard.Press(WizardButton::Next);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), save);
        EXPECT_EQ(ReadFileBytes(save), original);
        EXPECT_FALSE(std::filesystem::exists(save + ".kstrv_bak"));

        wizard.Answer(ui::kAnswerYes);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        wizard.Press(WizardButton::Finish);
    });
    ASSERT_EQ(wizard.boxes.size(), 2u);
    for (const SeenBox& box : wizard.boxes) {
        EXPECT_EQ(box.text,
                  "The player of this save file is of another race than the one the face is being fitted to.\n"
                  "The player's race: Argonian\nThe face's race: Imperial\nDo you wish to continue?");
        EXPECT_EQ(box.caption, "Race confirmation");
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(ReadFileBytes(save), Converted(kImperial));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

// Enter presses the default button, No: the page and every file stay.
TEST_F(QtRaceQuestionTest, EnterOnTheQuestionKeepsThePageAndEveryFileAsItWas) {
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        ToSavePage(wizard, kImperial);
        wizard.AnswerWithEnter();
        wizard.Press(WizardButton::Next);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        EXPECT_EQ(ReadFileBytes(save), original);
        EXPECT_FALSE(std::filesystem::exists(save + ".kstrv_bak"));
        wizard.Press(WizardButton::Cancel);
    });
    ASSERT_EQ(wizard.boxes.size(), 1u);
    EXPECT_EQ(wizard.boxes[0].caption, "Race confirmation");
    EXPECT_EQ(ReadFileBytes(save), original);
}

// A damaged save: the real one cut short by one byte. The question names the
// reason; Enter keeps every file, Yes writes the face where the name leads.
TEST_F(QtRaceQuestionTest, DamagedSaveAsksWhetherToWriteByTheNameAndEnterKeepsEveryFile) {
    Bytes damaged = original;
    damaged.pop_back();
    WriteFileBytes(save, damaged);
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        ToSavePage(wizard, kImperial);
        EXPECT_EQ(wizard.Text(IDC_SAVE_SUMMARY), "Kheros, level 16, Bruma Fighters Guild, 2022-06-10 03:30 (damaged)");
        wizard.AnswerWithEnter();
        wizard.Press(WizardButton::Next);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        EXPECT_EQ(ReadFileBytes(save), damaged);
        EXPECT_FALSE(std::filesystem::exists(save + ".kstrv_bak"));

        wizard.Answer(ui::kAnswerYes);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        wizard.Press(WizardButton::Finish);
    });
    ASSERT_EQ(wizard.boxes.size(), 2u);
    for (const SeenBox& box : wizard.boxes) {
        EXPECT_EQ(box.text,
                  "This save file is damaged: the world spaces do not end at the end of the file.\n"
                  "The face can only be found by the player's name alone, which may write it in the wrong place.\n"
                  "Do you wish to write the face by the player's name alone?");
        EXPECT_EQ(box.caption, "Damaged save file");
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    const Bytes converted = Converted(kImperial);
    EXPECT_EQ(ReadFileBytes(save), Bytes(converted.begin(), converted.end() - 1));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), damaged);
}

TEST_F(QtRaceQuestionTest, ThePlayersOwnRaceAsksNothing) {
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        ToSavePage(wizard, kArgonian);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_TRUE(wizard.boxes.empty());
    EXPECT_EQ(ReadFileBytes(save), Converted(kArgonian));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

}  // namespace

}  // namespace kestrova
