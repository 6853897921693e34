// The result page's refusals in the real window: each sends the wizard back to
// the save file page, where the user can pick another save game and go on.
#include <gtest/gtest.h>

#include <filesystem>

#include "res/resource.h"
#include "tests/e2e/support/SaveGameTimes.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FileTimes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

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

    Bytes Patched() const {
        return WithFaceBlock(image, BlendedFace(spec.face, FaceGenValuesOf(coefficients), race,
                                                BlendMode::ForceFaceGen, BlendMode::ForceFaceGen));
    }

    // A save game with its face block and old times.
    std::string WriteSave(const std::string& name) {
        const std::string path = Write(name, image.bytes);
        SetFileTimes(path, kOldTimes);
        return path;
    }

    TempDir dir;
    const SaveGameSpec spec{"Kestrova Tern", 64, 1, SampleRaceValues(11)};
    const SaveGameImage image = BuildSaveGame(spec);
    SaveGameTimes times{kOldTimes, ProbeTimeKeeping(dir.Path("probe")), 0, 0};
    const FaceCoefficients coefficients = SampleCoefficients(4);
    const FaceValues race = SampleRaceValues(3);
    WizardSession wizard;
};

TEST_F(ResultPageWindowTest, EachRefusalReturnsToTheSaveFilePage) {
    // The player's name never comes again after the header.
    Bytes withoutFace = BuildSaveGameHeader("Kestrova Tern", 14);
    withoutFace.insert(withoutFace.end(), 2000, 0xEE);
    const std::string noFace = Write("noface.ess", withoutFace);
    // The name comes again too near the start for a face block before it.
    Bytes tooEarly = BuildSaveGameHeader("Kestrova Tern", 14);
    tooEarly.insert(tooEarly.end(), 10, 0xEE);
    AppendStoredName(tooEarly, "Kestrova Tern");
    AppendText(tooEarly, "NPC_");
    tooEarly.insert(tooEarly.end(), 600, 0xEE);
    const std::string cutShort = Write("early.ess", tooEarly);
    const std::string rewritten = WriteSave("rewritten.ess");
    Write("rewritten.ess.kstrv_bak", Bytes(100, 0x42));

    ASSERT_TRUE(ReachSavePage());

    // Neither of the first two has a structure to read: the user chooses to
    // write them by the player's name alone.
    const char kDamaged[] = "This save file is damaged: ";

    // No face block: the save game is untouched, the backup made stays.
    wizard.Type(IDC_SAVE_PATH, noFace);
    wizard.Driver().PressLater(kNextButton);
    EXPECT_TRUE(wizard.ExpectBoxStartingWith(kDamaged, "Damaged save file", IDYES));
    EXPECT_TRUE(wizard.ExpectBox("The necessary data was not found in this file.", "Error", IDOK));
    ASSERT_TRUE(BackOnSavePage());
    EXPECT_EQ(ReadFileBytes(noFace), withoutFace);
    EXPECT_EQ(ReadFileBytes(noFace + ".kstrv_bak"), withoutFace);

    // A file error in the patch is reported with the file's path; nothing is
    // written, and the backup made stays.
    wizard.Type(IDC_SAVE_PATH, cutShort);
    wizard.Driver().PressLater(kNextButton);
    EXPECT_TRUE(wizard.ExpectBoxStartingWith(kDamaged, "Damaged save file", IDYES));
    EXPECT_TRUE(wizard.ExpectBoxStartingWith("The operation could not be completed:\n" + cutShort + ": ", "Error",
                                             IDOK));
    ASSERT_TRUE(BackOnSavePage());
    EXPECT_EQ(ReadFileBytes(cutShort), tooEarly);
    EXPECT_EQ(ReadFileBytes(cutShort + ".kstrv_bak"), tooEarly);

    // An existing backup rewritten.
    wizard.Type(IDC_SAVE_PATH, rewritten);
    times.checkedFrom = NowInSeconds();
    EXPECT_TRUE(wizard.PressShowing(kNextButton, "There is already a backup of this file.\nDo you wish to rewrite it?",
                                    "Rewrite confirmation", IDYES));
    ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    times.checkedTo = NowInSeconds();
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "been backed up as:\n");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "rewritten.ess.kstrv_bak");
    ASSERT_TRUE(wizard.Finish());

    EXPECT_TRUE(CarriesSaveGameTimes(GetFileTimes(rewritten), times));
    EXPECT_TRUE(CarriesSaveGameTimes(GetFileTimes(rewritten + ".kstrv_bak"), times));
    EXPECT_EQ(ReadFileBytes(rewritten), Patched());
    EXPECT_EQ(ReadFileBytes(rewritten + ".kstrv_bak"), image.bytes);
}

TEST_F(ResultPageWindowTest, GoesOnWithoutBackupOnlyWhenTheUserSaysSo) {
    // A folder stands where the backup would go.
    const std::string blocked = WriteSave("blocked.ess");
    std::filesystem::create_directory(blocked + ".kstrv_bak");

    ASSERT_TRUE(ReachSavePage());

    // The user stops: the save game is closed unwritten.
    wizard.Type(IDC_SAVE_PATH, blocked);
    times.checkedFrom = NowInSeconds();
    EXPECT_TRUE(wizard.PressShowing(kNextButton, kCannotBackUp, "Error", IDNO));
    ASSERT_TRUE(BackOnSavePage());
    times.checkedTo = NowInSeconds();
    EXPECT_TRUE(CarriesSaveGameTimes(GetFileTimes(blocked), times));
    EXPECT_EQ(ReadFileBytes(blocked), image.bytes);

    // The user goes on: the face is written without a backup.
    SetFileTimes(blocked, kOldTimes);
    times.checkedFrom = NowInSeconds();
    EXPECT_TRUE(wizard.PressShowing(kNextButton, kCannotBackUp, "Error", IDYES));
    ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    times.checkedTo = NowInSeconds();
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "not been backed up.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "");
    ASSERT_TRUE(wizard.Finish());

    EXPECT_TRUE(CarriesSaveGameTimes(GetFileTimes(blocked), times));
    EXPECT_EQ(ReadFileBytes(blocked), Patched());
    EXPECT_TRUE(std::filesystem::is_directory(blocked + ".kstrv_bak"));
}

}  // namespace

}  // namespace kestrova
