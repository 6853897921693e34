// Whole conversions in the Qt wizard, as a person makes them: paths typed and
// chosen in file dialogs, the race chosen from the list, radio buttons
// clicked, every refusal of the pages answered; the files checked afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/UiConstants.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/PosixFileTimes.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

const WriteAndAccessTimes kOldTimes{1194269522, 1200398733};  // 2007, 2008
constexpr int kImperialIndex = 5;
constexpr int kNordIndex = 7;
constexpr int kCustomRaceIndex = 11;
const int kCustomRaceControls[] = {IDC_CUSTOM_RACE_NAME_LABEL, IDC_CUSTOM_RACE_MOD_LABEL, IDC_CUSTOM_RACE_NAME,
                                   IDC_CUSTOM_RACE_MOD, IDC_BROWSE};

const char kEmptyEdit[] = "You shouldn't leave the edit box empty.";
const char kNoGameFound[] =
    "It seems that Oblivion is not installed on your computer: no installed game was found in any of these places:\n";
const char kSteam[] = "/.local/share/Steam";

// Texture bytes with every byte value, as JPEG data holds them.
Bytes SampleTexture() {
    Bytes texture;
    for (int i = 0; i < 3000; ++i) texture.push_back(static_cast<std::uint8_t>((i * 37 + i / 256) & 0xFF));
    return texture;
}

::testing::AssertionResult CustomRaceControlsEnabled(const QtWizardSession& wizard, bool enabled) {
    for (int id : kCustomRaceControls)
        if (wizard.IsEnabled(id) != enabled)
            return ::testing::AssertionFailure() << "control " << id << (enabled ? " disabled" : " enabled");
    return ::testing::AssertionSuccess();
}

// The save game's old last-write time; its last access is the old one or that
// of the wizard's own reads, made between from and to.
::testing::AssertionResult CarriesOldTimes(const std::string& path, std::int64_t from, std::int64_t to) {
    const WriteAndAccessTimes times = WriteAndAccessTimesOf(path);
    const bool accessOk = times.lastAccess == kOldTimes.lastAccess || (times.lastAccess >= from && times.lastAccess <= to);
    if (times.lastWrite == kOldTimes.lastWrite && accessOk) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": last write " << times.lastWrite << ", last access "
                                         << times.lastAccess;
}

class QtConversionTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        WriteFileBytes(dir.Path(name), bytes);
        return dir.Path(name);
    }

    TempDir dir;
    // Linux has no registry: the built-in races find no game.
    // A home without Steam or Wine: no game is found.
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
};

TEST_F(QtConversionTest, ConvertsWithTextureAndCustomRaceAfterEveryRefusal) {
    const FaceCoefficients coefficients = SampleCoefficients(3);
    const Bytes texture = SampleTexture();
    const Bytes faceFile = BuildFaceGenFile(coefficients, texture);
    const std::string face = Write("face.fg", faceFile);
    const std::string shortFace = Write("short.fg", CutFile(faceFile, 299));
    const FaceValues highlander = SampleRaceValues(5);
    const std::string plugin = Write("highlander.esp", BuildPlugin({RaceRecord("Kestrova Lowlander", SampleRaceValues(1)),
                                                                    RaceRecord("Kestrova Highlander", highlander)}));
    SaveGameSpec spec;
    spec.decoyCount = 2;
    spec.face = SampleRaceValues(9);
    const SaveGameImage image = BuildSaveGame(spec);
    const std::string save = Write("Save 7.ess", image.bytes);
    SetWriteAndAccessTimes(save, kOldTimes);
    const std::string notSave = Write("plugin.ess", BuildPlugin({}));
    std::int64_t checkedFrom = 0;  // the wizard's reads of the save game come between these
    std::int64_t checkedTo = 0;

    QtWizardSession wizard(folders);
    // From here on the wizard may read the save game: its file dialogs look into the files they list.
    checkedFrom = NowInSeconds();
    const int result = wizard.Run([&] {
        // The face file page.
        ASSERT_EQ(wizard.PageTemplate(), IDD_OPEN_FG);
        EXPECT_EQ(wizard.Wizard().GetPageCount(), 1);
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, kEmptyEdit));
        wizard.Type(IDC_FACEGEN_PATH, dir.Path("missing.fg"));
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "Unable to open file."));
        wizard.Type(IDC_FACEGEN_PATH, shortFace);
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "This is not a valid FaceGen file."));
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE_FACEGEN, face));
        EXPECT_EQ(wizard.Text(IDC_FACEGEN_PATH), face);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_EXPORT_JPG);
        EXPECT_EQ(wizard.Wizard().GetPageCount(), 6);

        // The texture page: the name typed without its extension gets ".jpg".
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_EXPORT_TEXTURE, dir.Path("exported")));
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);

        // The race page: Imperial needs the game, which is not found; the
        // message names the places looked in.
        EXPECT_EQ(wizard.Text(IDC_RACE_LIST), "Imperial");
        EXPECT_TRUE(CustomRaceControlsEnabled(wizard, false));
        wizard.Press(WizardButton::Next);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        ASSERT_EQ(wizard.boxes.size(), 4u);
        EXPECT_EQ(wizard.boxes.back().text, folders.GameNotFoundMessage(RegistryLookupResult::KeyNotOpened));
        EXPECT_EQ(wizard.boxes.back().text.rfind(kNoGameFound, 0), 0u);
        EXPECT_NE(wizard.boxes.back().text.find(home.Home() + kSteam + "/steamapps/common/Oblivion"), std::string::npos);
        wizard.Choose(IDC_RACE_LIST, kNordIndex);
        EXPECT_TRUE(CustomRaceControlsEnabled(wizard, false));
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        EXPECT_TRUE(CustomRaceControlsEnabled(wizard, true));
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "You haven't filled the custom race's name edit box!"));
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Midlander");
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "You haven't filled the custom race's mod edit box!"));
        // The face file given as the plugin: it is no plugin, and is said to be none.
        wizard.Type(IDC_CUSTOM_RACE_MOD, face);
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "This is not a plugin file"));
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, plugin));
        EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_MOD), plugin);
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "The selected race is not found in this file!"));
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);

        // The shape and tone page: the racial shape, the forced tone.
        EXPECT_TRUE(wizard.IsChecked(IDC_SHAPE_FORCE_FACEGEN));
        EXPECT_TRUE(wizard.IsChecked(IDC_TONE_FORCE_FACEGEN));
        wizard.Click(IDC_SHAPE_ALLOW_RACIAL);
        EXPECT_FALSE(wizard.IsChecked(IDC_SHAPE_FORCE_FACEGEN));
        EXPECT_TRUE(wizard.IsChecked(IDC_TONE_FORCE_FACEGEN));
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);

        // The save file page holds the user on an empty or wrong path, also on Back.
        EXPECT_TRUE(wizard.Refused(WizardButton::Back, kEmptyEdit));
        wizard.Type(IDC_SAVE_PATH, dir.Path("missing.ess"));
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "Unable to open file."));
        wizard.Type(IDC_SAVE_PATH, notSave);
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "This is not an Oblivion save file."));
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, save));
        EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), save);
        wizard.Press(WizardButton::Next);
        checkedTo = NowInSeconds();
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);

        // The result page.
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "been backed up as:\n");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "Save 7.ess.kstrv_bak");
        EXPECT_FALSE(wizard.Button(WizardButton::Back).isEnabled());
        EXPECT_FALSE(wizard.Button(WizardButton::Next).isVisible());
        EXPECT_TRUE(wizard.Button(WizardButton::Finish).isVisible());
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_EQ(result, ui::kAnswerOk);

    // Times first: reading a file may move its last-access time.
    EXPECT_TRUE(CarriesOldTimes(save, checkedFrom, checkedTo));
    EXPECT_TRUE(CarriesOldTimes(save + ".kstrv_bak", checkedFrom, checkedTo));
    EXPECT_EQ(WriteAndAccessTimesOf(save).lastAccess, WriteAndAccessTimesOf(save + ".kstrv_bak").lastAccess);
    const FaceValues expected = BlendedFace(spec.face, FaceGenValuesOf(coefficients), highlander,
                                            BlendMode::AllowRacial, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), image.bytes);
    EXPECT_EQ(ReadFileBytes(dir.Path("exported.jpg")), texture);
    EXPECT_EQ(wizard.boxes.size(), 11u);
}

TEST_F(QtConversionTest, BackTrimsThePagesAndTheSecondPassWithoutTextureStartsAfresh) {
    const std::string faceWithTexture = Write("first.fg", BuildFaceGenFile(SampleCoefficients(1), Bytes(64, 0xD8)));
    const FaceCoefficients secondCoefficients = SampleCoefficients(2);
    const std::string faceWithoutTexture = Write("second.fg", BuildFaceGenFile(secondCoefficients));
    const FaceValues highlander = SampleRaceValues(7);
    const std::string plugin = Write("highlander.esp", BuildPlugin({RaceRecord("Kestrova Highlander", highlander)}));
    SaveGameSpec spec;
    spec.face = SampleRaceValues(8);
    const SaveGameImage image = BuildSaveGame(spec);
    const std::string save = Write("save.ess", image.bytes);
    SetWriteAndAccessTimes(save, kOldTimes);
    const Bytes oldBackup = BuildSaveGame(SaveGameSpec{}).bytes;
    const std::string backup = Write("save.ess.kstrv_bak", oldBackup);
    std::int64_t checkedFrom = 0;  // the wizard's reads of the save game come between these
    std::int64_t checkedTo = 0;

    QtWizardSession wizard(folders);
    wizard.Answer(ui::kAnswerNo);  // the existing backup is kept
    // From here on the wizard may read the save game: the leave checks do.
    checkedFrom = NowInSeconds();
    wizard.Run([&] {
        // First pass, with a texture: six pages.
        wizard.Type(IDC_FACEGEN_PATH, faceWithTexture);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_EXPORT_JPG);
        wizard.Press(WizardButton::Next);
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        wizard.Click(IDC_SHAPE_KEEP);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        wizard.Type(IDC_SAVE_PATH, save);

        // Back through every page: each page is as it was left.
        wizard.Press(WizardButton::Back);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        EXPECT_TRUE(wizard.IsChecked(IDC_SHAPE_KEEP));
        wizard.Press(WizardButton::Back);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        EXPECT_EQ(wizard.Page().ComboGetCurSel(IDC_RACE_LIST), kCustomRaceIndex);
        EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_NAME), "Kestrova Highlander");
        wizard.Press(WizardButton::Back);
        ASSERT_EQ(wizard.PageTemplate(), IDD_EXPORT_JPG);
        wizard.Press(WizardButton::Back);
        ASSERT_EQ(wizard.PageTemplate(), IDD_OPEN_FG);
        EXPECT_EQ(wizard.Wizard().GetPageCount(), 1);
        EXPECT_EQ(wizard.Text(IDC_FACEGEN_PATH), faceWithTexture);
        EXPECT_FALSE(wizard.Button(WizardButton::Back).isEnabled());

        // Second pass, without a texture: five pages, straight to a fresh race page.
        wizard.Type(IDC_FACEGEN_PATH, faceWithoutTexture);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        EXPECT_EQ(wizard.Wizard().GetPageCount(), 5);
        EXPECT_EQ(wizard.Page().ComboGetCurSel(IDC_RACE_LIST), kImperialIndex);
        EXPECT_EQ(wizard.Text(IDC_RACE_LIST), "Imperial");
        EXPECT_TRUE(CustomRaceControlsEnabled(wizard, false));
        EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_NAME), "");
        EXPECT_EQ(wizard.Text(IDC_CUSTOM_RACE_MOD), "");
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        EXPECT_TRUE(wizard.IsChecked(IDC_SHAPE_FORCE_FACEGEN));
        EXPECT_TRUE(wizard.IsChecked(IDC_TONE_FORCE_FACEGEN));
        wizard.Click(IDC_SHAPE_KEEP);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), "");

        wizard.Type(IDC_SAVE_PATH, save);
        wizard.Press(WizardButton::Next);
        checkedTo = NowInSeconds();
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "not been backed up.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "");
        wizard.Press(WizardButton::Finish);
    });

    ASSERT_EQ(wizard.boxes.size(), 1u);
    EXPECT_EQ(wizard.boxes[0].text, "There is already a backup of this file.\nDo you wish to rewrite it?");
    EXPECT_EQ(wizard.boxes[0].caption, "Rewrite confirmation");
    EXPECT_EQ(wizard.boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(wizard.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // The kept backup still gets the save game's times.
    EXPECT_TRUE(CarriesOldTimes(save, checkedFrom, checkedTo));
    EXPECT_TRUE(CarriesOldTimes(backup, checkedFrom, checkedTo));
    const FaceValues expected = BlendedFace(spec.face, FaceGenValuesOf(secondCoefficients), highlander,
                                            BlendMode::Keep, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(backup), oldBackup);
}

TEST_F(QtConversionTest, FindsTheBuiltInRaceAndTheSavesInASteamHomeWithoutAnySetting) {
    const FaceCoefficients coefficients = SampleCoefficients(6);
    const std::string face = Write("face.fg", BuildFaceGenFile(coefficients));
    const std::string game = FakeLinuxHome::InstallGame(home.Home() + kSteam);
    const FaceValues imperial = SampleRaceValues(5);
    WriteFileBytes(game + "/Data/Oblivion.esm",
                   BuildPlugin({RaceRecord("Breton", SampleRaceValues(1)), RaceRecord("Imperial", imperial)}));
    const std::string saves = FakeLinuxHome::MakeProtonSaves(home.Home() + kSteam);
    SaveGameSpec spec;
    spec.face = SampleRaceValues(4);
    const SaveGameImage image = BuildSaveGame(spec);
    const std::string save = saves + "/Save 12.ess";
    WriteFileBytes(save, image.bytes);

    QtWizardSession wizard(folders);
    wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        EXPECT_EQ(wizard.Text(IDC_RACE_LIST), "Imperial");
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, save));
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_TRUE(wizard.boxes.empty());
    // The save dialog opened in Proton's prefix of the game.
    ASSERT_EQ(wizard.fileDialogs.size(), 1u);
    EXPECT_EQ(wizard.fileDialogs[0].folder, saves);
    const FaceValues expected = BlendedFace(spec.face, FaceGenValuesOf(coefficients), imperial,
                                            BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), image.bytes);
}

// The real players' save games, each under the game's own name of the file
// (spaces, commas, an umlaut) chosen in the file dialog, and Kheros's with the
// potion renamed after the player: the face block changes, no other byte, and
// the backup is the save game as it was.
class QtRealSaveTest : public QtConversionTest, public ::testing::WithParamInterface<RealSaveCase> {};

TEST_P(QtRealSaveTest, ChangesThePlayersFaceBlockAloneAndBacksUpTheSaveAsItWas) {
    const RealSave& real = *GetParam().save;
    const Bytes original = GetParam().Content();
    ASSERT_EQ(original.size(), real.size);
    const std::string save = Write(real.fileName, original);
    const FaceCoefficients coefficients = SampleCoefficients(8);
    const std::string face = Write("face.fg", BuildFaceGenFile(coefficients));
    const FaceValues highlander = SampleRaceValues(3);
    const std::string plugin = Write("highlander.esp", BuildPlugin({RaceRecord("Kestrova Highlander", highlander)}));

    QtWizardSession wizard(folders);
    const int result = wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        wizard.Click(IDC_TONE_ALLOW_RACIAL);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, save));
        EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), save);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), std::string(real.fileName) + ".kstrv_bak");
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_EQ(result, ui::kAnswerOk);
    EXPECT_TRUE(wizard.boxes.empty());

    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = real.faceBlockOffset;
    FaceValues saveFace{};
    std::memcpy(saveFace.data(), original.data() + real.faceBlockOffset, sizeof saveFace);
    const FaceValues expected = BlendedFace(saveFace, FaceGenValuesOf(coefficients), highlander,
                                            BlendMode::ForceFaceGen, BlendMode::AllowRacial);
    ASSERT_NE(expected, saveFace);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, QtRealSaveTest, ::testing::ValuesIn(RealSaveCases()),
                         [](const ::testing::TestParamInfo<RealSaveCase>& info) { return info.param.name; });

}  // namespace

}  // namespace kestrova
