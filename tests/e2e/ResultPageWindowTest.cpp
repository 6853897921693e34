// The result page's refusals in the real window: each sends the wizard back to
// the save file page, where the user can pick another save game and go on.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExpectedSave.h"
#include "FileTimes.h"
#include "PluginFixture.h"
#include "TempDir.h"
#include "WizardSession.h"
#include "resource.h"

namespace {

using namespace e2e;

const FileTimes kOldTimes{1072958400, 1091347200, 1099310400};  // 2004
const char kCannotBackUp[] = "The program was unable to create a backup of your save file.\nDo you wish to continue?";
constexpr int kCustomRaceIndex = 11;

class ResultPageWindowTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        WriteFileBytes(dir.Path(name), bytes);
        return dir.Path(name);
    }

    // From the face file to the save file page, with the custom race and both parts forced.
    ::testing::AssertionResult ReachSavePage() {
        if (::testing::AssertionResult opened = wizard.Opened(); !opened) return opened;
        if (::testing::AssertionResult on = wizard.OnPage(IDC_FACEGEN_PATH); !on) return on;
        wizard.Type(IDC_FACEGEN_PATH, Write("face.fg", BuildFaceGenFile(coefficients)));
        if (::testing::AssertionResult on = wizard.Next(IDC_RACE_LIST); !on) return on;
        wizard.Driver().ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, Write("race.esp", BuildPlugin({RaceRecord("Kestrova Highlander", race)})));
        if (::testing::AssertionResult on = wizard.Next(IDC_SHAPE_KEEP); !on) return on;
        return wizard.Next(IDC_SAVE_PATH);
    }

    // Back on the save file page, with Back and Next offered again.
    ::testing::AssertionResult BackOnSavePage() {
        if (::testing::AssertionResult on = wizard.OnPage(IDC_SAVE_PATH); !on) return on;
        if (::testing::AssertionResult next = wizard.ButtonEnabled(kNextButton, true); !next) return next;
        return wizard.ButtonEnabled(kBackButton, true);
    }

    FaceValues Expected(const FaceValues& saveFace) const {
        return BlendedFace(saveFace, FaceGenValuesOf(coefficients), race, BlendMode::ForceFaceGen,
                           BlendMode::ForceFaceGen);
    }

    TempDir dir;
    const FaceCoefficients coefficients = SampleCoefficients(4);
    const FaceValues race = SampleRaceValues(3);
    WizardSession wizard;
};

TEST_F(ResultPageWindowTest, EveryRefusalReturnsToTheSaveFilePage) {
    // The player's name never comes again after the header.
    Bytes withoutFace = BuildSaveGameHeader("Kestrova Tern", 14);
    withoutFace.insert(withoutFace.end(), 2000, 0xEE);
    const std::string noFace = Write("noface.ess", withoutFace);

    SaveGameSpec spec;
    spec.face = SampleRaceValues(11);
    const SaveGameImage image = BuildSaveGame(spec);
    // A folder stands where the backup would go.
    const std::string blocked = Write("blocked.ess", image.bytes);
    std::filesystem::create_directory(blocked + ".kstrv_bak");
    SetFileTimes(blocked, kOldTimes);
    const std::string rewritten = Write("rewritten.ess", image.bytes);
    Write("rewritten.ess.kstrv_bak", Bytes(100, 0x42));
    SetFileTimes(rewritten, kOldTimes);

    ASSERT_TRUE(ReachSavePage());

    // No face block: the backup made stays, the save game is untouched.
    wizard.Type(IDC_SAVE_PATH, noFace);
    EXPECT_TRUE(wizard.PressShowing(kNextButton, "The necessary data was not found in this file.", "Error", IDOK));
    ASSERT_TRUE(BackOnSavePage());
    EXPECT_EQ(ReadFileBytes(noFace), withoutFace);
    EXPECT_EQ(ReadFileBytes(noFace + ".kstrv_bak"), withoutFace);

    // No backup possible, and the user stops: nothing is written.
    wizard.Type(IDC_SAVE_PATH, blocked);
    EXPECT_TRUE(wizard.PressShowing(kNextButton, kCannotBackUp, "Error", IDNO));
    ASSERT_TRUE(BackOnSavePage());
    EXPECT_EQ(GetFileTimes(blocked), kOldTimes);
    EXPECT_EQ(ReadFileBytes(blocked), image.bytes);

    // No backup possible, and the user goes on: the face is written, then the
    // backup's status cannot be set on the folder and the error is reported.
    EXPECT_TRUE(wizard.PressShowing(kNextButton, kCannotBackUp, "Error", IDYES));
    EXPECT_TRUE(wizard.ExpectBoxStartingWith("The operation could not be completed:\n" + blocked + ".kstrv_bak",
                                             "Error", IDOK));
    ASSERT_TRUE(BackOnSavePage());
    EXPECT_EQ(GetFileTimes(blocked), kOldTimes);
    EXPECT_EQ(ReadFileBytes(blocked), WithFaceBlock(image, Expected(spec.face)));

    // An existing backup rewritten.
    wizard.Type(IDC_SAVE_PATH, rewritten);
    EXPECT_TRUE(wizard.PressShowing(kNextButton, "There is already a backup of this file.\nDo you wish to rewrite it?",
                                    "Rewrite confirmation", IDYES));
    ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "been backed up as:\n");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "rewritten.ess.kstrv_bak");
    ASSERT_TRUE(wizard.Finish());

    EXPECT_EQ(GetFileTimes(rewritten), kOldTimes);
    EXPECT_EQ(GetFileTimes(rewritten + ".kstrv_bak"), kOldTimes);
    EXPECT_EQ(ReadFileBytes(rewritten), WithFaceBlock(image, Expected(spec.face)));
    EXPECT_EQ(ReadFileBytes(rewritten + ".kstrv_bak"), image.bytes);
}

}  // namespace
