// A save game as the face in the real window: a real player's save chosen in
// the FaceGen page's own file dialog, its player and race named on the page,
// its face fitted through every page to the race of another real player's
// save; and the backup as the face of its own save game, the undo, which gives
// the save game back as it was without asking to rewrite the backup.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "res/resource.h"
#include "tests/e2e/support/GameRegistry.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

constexpr int kArgonianItem = 0;  // in the race list, the order of core/races/BuiltInRaces.h
constexpr int kRedguardItem = 9;

FaceValues FaceBlockOf(const Bytes& save, std::size_t offset) {
    FaceValues face{};
    std::memcpy(face.data(), save.data() + offset, sizeof face);
    return face;
}

class SaveAsFaceWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string game = dir.Path("Oblivion") + "\\";
        std::filesystem::create_directories(game + "Data");
        WriteFileBytes(game + "Data\\Oblivion.esm", BuildMasterFileOfGameSizedRaces(MasterEdition::English));
        ASSERT_TRUE(SetGameFolder(game));
    }

    // From the race page, with the race of that item, through Finish.
    static void ConvertInto(WizardSession& wizard, int raceItem, const std::string& save) {
        wizard.Driver().ChooseComboItem(IDC_RACE_LIST, raceItem);
        ASSERT_TRUE(wizard.Next(IDC_SHAPE_KEEP));
        ASSERT_TRUE(wizard.Next(IDC_SAVE_PATH));
        wizard.Type(IDC_SAVE_PATH, save);
        ASSERT_TRUE(wizard.Next(IDC_RESULT_TEXT));
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        ASSERT_TRUE(wizard.Finish());
    }

    TempDir dir;
};

// Kheros, an Argonian, becomes the face of the German save's Redguard.
TEST_F(SaveAsFaceWindowTest, RealSaveChosenAsTheFaceIsFittedToTheTargetsRace) {
    const RealSave& source = KherosSave();
    const RealSave& target = RealSaves()[1];
    TempDir sourceDir;
    const std::string face = CopyOfRealSave(sourceDir, source);
    const std::string save = CopyOfRealSave(dir, target);
    const Bytes original = ReadFileBytes(save);

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
    ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE_FACEGEN, face));
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));
    EXPECT_TRUE(wizard.PageCount(5));
    ASSERT_TRUE(wizard.Back(IDC_FACEGEN_PATH));
    EXPECT_EQ(wizard.Text(IDC_FACE_SOURCE), "The face of Kheros, of the race Argonian");
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));
    ConvertInto(wizard, kRedguardItem, save);

    const FaceValues block = FaceBlockOf(ReadFileBytes(face), source.faceBlockOffset);
    const FaceValues argonian = GameSizedRaceValues(kArgonianItem), redguard = GameSizedRaceValues(kRedguardItem);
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

TEST_F(SaveAsFaceWindowTest, BackupAsTheFaceOfItsOwnSaveGivesTheSaveBack) {
    const RealSave& real = KherosSave();
    const std::string save = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(save);
    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = real.faceBlockOffset;
    WriteFileBytes(save + ".kstrv_bak", original);
    WriteFileBytes(save, WithFaceBlock(image, GameSizedRaceValues(3)));

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
    wizard.Type(IDC_FACEGEN_PATH, save + ".kstrv_bak");
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));
    ConvertInto(wizard, kArgonianItem, save);

    EXPECT_EQ(ReadFileBytes(save), original);
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

}  // namespace

}  // namespace kestrova
