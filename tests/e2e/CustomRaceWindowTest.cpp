// A custom race from the user's plugin, Back to the first page and a second
// pass with another face file: the later pages start afresh, the texture page
// is left out for a face file without texture, and an existing backup is kept
// when the user declines to rewrite it.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/support/GameRegistry.h"
#include "tests/e2e/support/SaveGameTimes.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FileTimes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

const FileTimes kOldTimes{1104580800, 1136116800, 1167652800};  // 2005, 2006, 2007
const int kCustomRaceControls[] = {IDC_CUSTOM_RACE_NAME_LABEL, IDC_CUSTOM_RACE_MOD_LABEL, IDC_CUSTOM_RACE_NAME,
                                   IDC_CUSTOM_RACE_MOD, IDC_BROWSE};
constexpr int kCustomRaceIndex = 11;
constexpr int kImperialIndex = 5;

::testing::AssertionResult CustomRaceControlsEnabled(WizardSession& wizard, bool enabled) {
    for (int id : kCustomRaceControls) {
        if (wizard.Driver().IsEnabled(id) != enabled)
            return ::testing::AssertionFailure() << "control " << id << (enabled ? " disabled" : " enabled");
    }
    return ::testing::AssertionSuccess();
}

TEST(CustomRaceWindowTest, TakesTheCustomRaceAndStartsTheLaterPagesAfreshOnTheSecondPass) {
    TempDir dir;
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        WriteFileBytes(dir.Path(name), bytes);
        return dir.Path(name);
    };
    const std::string faceWithTexture = write("first.fg", BuildFaceGenFile(SampleCoefficients(1), Bytes(64, 0xD8)));
    const FaceCoefficients secondCoefficients = SampleCoefficients(2);
    const std::string faceWithoutTexture = write("second.fg", BuildFaceGenFile(secondCoefficients));
    const FaceValues highlander = SampleRaceValues(7);
    const std::string plugin = write(
        "highlander.esp", BuildPlugin({RaceRecord("Kestrova Lowlander", SampleRaceValues(6)),
                                        RaceRecord("Kestrova Highlander", highlander)}));
    SaveGameSpec spec;
    spec.face = SampleRaceValues(8);
    const SaveGameImage image = BuildSaveGame(spec);
    const std::string save = write("save.ess", image.bytes);
    SaveGameTimes times{kOldTimes, ProbeTimeKeeping(dir.Path("probe")), 0, 0};
    SetFileTimes(save, kOldTimes);
    const Bytes oldBackup = BuildSaveGame(SaveGameSpec{}).bytes;
    const std::string backup = write("save.ess.kstrv_bak", oldBackup);
    // A custom race needs no game: only the plugin is opened.
    ASSERT_TRUE(RemoveGameKey());

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());

    // First pass, with a texture: six pages.
    ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
    wizard.Type(IDC_FACEGEN_PATH, faceWithTexture);
    ASSERT_TRUE(wizard.Next(IDC_EXPORT_TEXTURE));
    EXPECT_TRUE(wizard.PageCount(6));
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));

    EXPECT_TRUE(CustomRaceControlsEnabled(wizard, false));
    wizard.Driver().ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
    EXPECT_TRUE(CustomRaceControlsEnabled(wizard, true));
    // Both edits empty: only the name is asked for.
    EXPECT_TRUE(wizard.NextRefused("You haven't filled the custom race's name edit box!"));
    wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
    EXPECT_TRUE(wizard.NextRefused("You haven't filled the custom race's mod edit box!"));
    const std::string missingPlugin = dir.Path("missing.esp");
    wizard.Type(IDC_CUSTOM_RACE_MOD, missingPlugin);
    EXPECT_TRUE(wizard.NextRefused("Unable to open file: " + missingPlugin));
    // The face file given as the plugin: it is no plugin, and is said to be none.
    wizard.Type(IDC_CUSTOM_RACE_MOD, faceWithTexture);
    EXPECT_TRUE(wizard.NextRefused("This is not a plugin file"));
    ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, plugin));
    EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_MOD), plugin);
    wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Midlander");
    EXPECT_TRUE(wizard.NextRefused("The selected race is not found in this file!"));
    wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
    ASSERT_TRUE(wizard.Next(IDC_SHAPE_KEEP));

    wizard.Click(IDC_SHAPE_KEEP);
    ASSERT_TRUE(wizard.Next(IDC_SAVE_PATH));
    wizard.Type(IDC_SAVE_PATH, save);
    times.checkedFrom = NowInSeconds();

    // Back through every page: each leave check passes, the race page is as it was left.
    ASSERT_TRUE(wizard.Back(IDC_SHAPE_KEEP));
    EXPECT_TRUE(wizard.IsChecked(IDC_SHAPE_KEEP));
    ASSERT_TRUE(wizard.Back(IDC_RACE_LIST));
    EXPECT_EQ(wizard.ComboSelection(IDC_RACE_LIST), kCustomRaceIndex);
    EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_NAME), "Kestrova Highlander");
    ASSERT_TRUE(wizard.Back(IDC_EXPORT_TEXTURE));
    ASSERT_TRUE(wizard.Back(IDC_FACEGEN_PATH));
    EXPECT_TRUE(wizard.PageCount(1));
    EXPECT_EQ(wizard.Text(IDC_FACEGEN_PATH), faceWithTexture);
    EXPECT_TRUE(wizard.ButtonEnabled(kBackButton, false));

    // Second pass, without a texture: five pages, straight to a fresh race page.
    wizard.Type(IDC_FACEGEN_PATH, faceWithoutTexture);
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));
    EXPECT_TRUE(wizard.PageCount(5));
    EXPECT_EQ(wizard.ComboSelection(IDC_RACE_LIST), kImperialIndex);
    EXPECT_EQ(wizard.Text(IDC_RACE_LIST), "Imperial");
    EXPECT_TRUE(CustomRaceControlsEnabled(wizard, false));
    EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_NAME), "");
    EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_MOD), "");
    wizard.Driver().ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
    wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
    wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
    ASSERT_TRUE(wizard.Next(IDC_SHAPE_KEEP));

    EXPECT_TRUE(wizard.IsChecked(IDC_SHAPE_FORCE_FACEGEN));
    EXPECT_TRUE(wizard.IsChecked(IDC_TONE_FORCE_FACEGEN));
    // Keeping both would change nothing: Next goes until one part changes.
    wizard.Click(IDC_SHAPE_KEEP);
    wizard.Click(IDC_TONE_KEEP);
    EXPECT_TRUE(wizard.ButtonEnabled(kNextButton, false));
    wizard.Click(IDC_TONE_FORCE_FACEGEN);
    EXPECT_TRUE(wizard.ButtonEnabled(kNextButton, true));
    ASSERT_TRUE(wizard.Next(IDC_SAVE_PATH));
    EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), "");

    wizard.Type(IDC_SAVE_PATH, save);
    EXPECT_TRUE(wizard.PressShowing(kNextButton, "There is already a backup of this file.\nDo you wish to rewrite it?",
                                    "Rewrite confirmation", IDNO));
    ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    times.checkedTo = NowInSeconds();
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "not been backed up.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "");
    ASSERT_TRUE(wizard.Finish());

    // The kept backup still gets the save game's times.
    EXPECT_TRUE(CarriesSaveGameTimes(GetFileTimes(save), times));
    EXPECT_TRUE(CarriesSaveGameTimes(GetFileTimes(backup), times));
    EXPECT_EQ(GetFileTimes(save).lastAccess, GetFileTimes(backup).lastAccess);
    const FaceValues expected = BlendedFace(spec.face, FaceGenValuesOf(secondCoefficients), highlander,
                                            BlendMode::Keep, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(backup), oldBackup);
}

}  // namespace

}  // namespace kestrova
