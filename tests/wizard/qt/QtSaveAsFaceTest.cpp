// A save game as the face in the Qt wizard, as a person takes it: a real
// player's save chosen in the FaceGen page's file dialog, which lists save
// games too, its player and race named on the page, the face fitted to the
// target save's race through every page; and the backup taken as the face of
// its own save game, which gives the save game back as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "core/races/BuiltInRaces.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

constexpr int kArgonianIndex = 0;
constexpr int kRedguardIndex = 9;
const char kSteam[] = "/.local/share/Steam";

FaceValues BlockOf(const Bytes& bytes, std::size_t offset) {
    FaceValues values{};
    std::memcpy(values.data(), bytes.data() + offset, sizeof values);
    return values;
}

class QtSaveAsFaceTest : public ::testing::Test {
protected:
    QtSaveAsFaceTest() {
        const std::string game = FakeLinuxHome::InstallGame(home.Home() + kSteam);
        WriteFileBytes(game + "/Data/Oblivion.esm", BuildMasterFileOfGameSizedRaces(MasterEdition::English));
    }

    // From the race page, choosing the race of that index, to Finish.
    void ConvertInto(QtWizardSession& wizard, int raceIndex, const std::string& save) {
        wizard.Choose(IDC_RACE_LIST, raceIndex);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        wizard.Type(IDC_SAVE_PATH, save);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        wizard.Press(WizardButton::Finish);
    }

    TempDir dir;
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
};

// Kheros, an Argonian, becomes the face of the German save's Redguard.
TEST_F(QtSaveAsFaceTest, RealSaveChosenAsTheFaceIsFittedToTheTargetsRace) {
    TempDir sourceDir;
    const RealSave& source = KherosSave();
    const RealSave& target = RealSaves()[1];
    ASSERT_EQ(target.raceFormId, kBuiltInRaces[kRedguardIndex].formId);
    const std::string face = CopyOfRealSave(sourceDir, source);
    const std::string save = CopyOfRealSave(dir, target);
    const Bytes original = ReadFileBytes(save);

    QtWizardSession wizard(folders);
    wizard.Run([&] {
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE_FACEGEN, face));
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        EXPECT_EQ(wizard.Wizard().GetPageCount(), 5);
        wizard.Press(WizardButton::Back);
        EXPECT_EQ(wizard.Text(IDC_FACE_SOURCE), "The face of Kheros, of the race Argonian");
        wizard.Press(WizardButton::Next);
        ConvertInto(wizard, kRedguardIndex, save);
    });

    EXPECT_TRUE(wizard.boxes.empty()) << (wizard.boxes.empty() ? "" : wizard.boxes.back().text);
    ASSERT_EQ(wizard.fileDialogs.size(), 1u);
    const FaceValues block = BlockOf(ReadFileBytes(face), source.faceBlockOffset);
    const FaceValues argonian = GameSizedRaceValues(kArgonianIndex), redguard = GameSizedRaceValues(kRedguardIndex);
    FaceValues expected{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        const float sum = block[i] + argonian[i];
        expected[i] = sum - redguard[i];
    }
    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = target.faceBlockOffset;
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

// The undo: a conversion, then the backup as the face of the same save game.
TEST_F(QtSaveAsFaceTest, BackupAsTheFaceOfItsOwnSaveGivesTheSaveBack) {
    const std::string save = CopyOfRealSave(dir, KherosSave());
    const Bytes original = ReadFileBytes(save);
    const Bytes converted = WithFaceBlock(
        [&] {
            SaveGameImage image;
            image.bytes = original;
            image.faceBlockOffset = KherosSave().faceBlockOffset;
            return image;
        }(),
        GameSizedRaceValues(3));
    WriteFileBytes(save + ".kstrv_bak", original);
    WriteFileBytes(save, converted);

    QtWizardSession wizard(folders);
    wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, save + ".kstrv_bak");
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        ConvertInto(wizard, kArgonianIndex, save);
    });

    EXPECT_TRUE(wizard.boxes.empty()) << (wizard.boxes.empty() ? "" : wizard.boxes.back().text);
    EXPECT_EQ(ReadFileBytes(save), original);
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

}  // namespace

}  // namespace kestrova
