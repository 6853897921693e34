// A save game taken as the face on the FaceGen page: its player's face with
// its race's own values from the installed game, fitted to the target's race
// through the other pages; its backup as the face of its own save game, the
// undo; and the page's own messages when the face cannot be taken.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/fixtures/ExpectedSave.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

// The top byte of a form id is a place in the save's plugin list and the lower three are the
// record's own number, so both of these belong to the first plugin, place 00.
constexpr std::uint32_t kImperial = 0x00000907;
constexpr std::uint32_t kNord = 0x000224FD;
constexpr int kImperialItem = 5;  // in the race list, the order of core/races/BuiltInRaces.h
constexpr int kNordItem = 7;

class SaveAsFacePageTest : public WizardFixture {
protected:
    // Both races have to be in the game: the source's values are added to the face and the
    // target's taken off again. The tests call this before Run.
    void InstallImperialsAndNords() {
        InstallGame({RaceRecord("Imperial", imperialValues, kImperial), RaceRecord("Nord", nordValues, kNord)});
    }
    static SaveGameSpec Player(const std::string& name, const FaceValues& face, std::uint32_t race) {
        SaveGameSpec spec;
        spec.playerName = name;
        spec.face = face;
        spec.raceFormId = race;
        return spec;
    }
    // From the race page, with the race of that item, to the result page.
    void ConvertInto(int raceItem, const std::string& save) {
        // A failed ASSERT here leaves only this helper, not the test that called it, so the
        // caller's later checks still run and may fail in its wake.
        ui.Choose(IDC_RACE_LIST, raceItem);
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        EnterSaveGame(save);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_END);
        EXPECT_EQ(ui.Window().Control(IDC_RESULT_TEXT).text, "successfull.");
        ui.Press(WizardButton::Finish);
    }

    const FaceValues nordValues = SampleRaceValues(4);
};

TEST_F(SaveAsFacePageTest, SaveGameAsTheFaceGoesThroughThePagesFittedToTheTargetsRace) {
    InstallImperialsAndNords();
    const SaveGameSpec source = Player("Old Hero", SampleRaceValues(9), kImperial);
    const std::string face = WriteSaveGame("Save 1.ess", source);
    const SaveGameImage target = BuildSaveGame(Player("New Hero", SampleRaceValues(11), kNord));
    const std::string save = WriteFile("Save 2.ess", target.bytes);

    Run([&] {
        ReadFaceFile(face, IDD_SELECT_RACE);
        EXPECT_EQ(ui.PageTemplates(), kPagesWithoutTexture);
        ConvertInto(kNordItem, save);
    });

    EXPECT_TRUE(ui.boxes.empty()) << LastBox().text;
    EXPECT_TRUE(ui.errors.empty());
    // Per value the result is face + Imperial - Nord, for example 0.5 + 0.25 - 0.125 = 0.625. The
    // sum is kept in a float of its own so that it is rounded before the subtraction. Float
    // arithmetic depends on that order, and the files are compared byte for byte, so a regrouped
    // formula could miss by a last bit.
    FaceValues expected{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        const float sum = source.face[i] + imperialValues[i];
        expected[i] = sum - nordValues[i];
    }
    // Comparing the whole file also shows that nothing but the face changed: New Hero's name, race
    // and the rest stay as they were.
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(target, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), target.bytes);
    EXPECT_FALSE(state.texture.HasBuffer());
}

TEST_F(SaveAsFacePageTest, PageNamesThePlayerAndRaceOfTheSaveGameAndForgetsThemForAFaceGenFile) {
    InstallImperialsAndNords();
    const std::string face = WriteSaveGame("Save 1.ess", Player("Old Hero", SampleRaceValues(9), kImperial));
    const std::string faceGen = WriteFaceFileWithoutTexture("face.fg");

    Run([&] {
        ReadFaceFile(face, IDD_SELECT_RACE);
        // The line naming the source is on the face page, while a successful read ends on the race
        // page, hence the step back before each look.
        ui.Press(WizardButton::Back);
        EXPECT_EQ(ui.Window().Control(IDC_FACE_SOURCE).text, "The face of Old Hero, of the race Imperial");
        EXPECT_TRUE(state.faceSave.has_value());
        ReadFaceFile(faceGen, IDD_SELECT_RACE);
        ui.Press(WizardButton::Back);
        EXPECT_EQ(ui.Window().Control(IDC_FACE_SOURCE).text, "");
        EXPECT_FALSE(state.faceSave.has_value());
    });
    EXPECT_TRUE(ui.boxes.empty()) << LastBox().text;
}

// The undo: the backup, whatever its name, as the face of its own save game.
// The same race gives the block back bit for bit; the backup is kept, unasked.
TEST_F(SaveAsFacePageTest, BackupAsTheFaceOfItsOwnSaveGivesTheSaveBackAndKeepsTheBackup) {
    InstallImperialsAndNords();
    const SaveGameImage original = BuildSaveGame(Player("Old Hero", SampleRaceValues(9), kImperial));
    // The save starts with another face than its backup, so the test cannot pass by leaving the
    // file alone.
    const std::string save = WriteFile("Save 3.ess", WithFaceBlock(original, SampleRaceValues(12)));
    const std::string backup = WriteFile("Save 3.ess.kstrv_bak", original.bytes);

    Run([&] {
        ReadFaceFile(backup, IDD_SELECT_RACE);
        ConvertInto(kImperialItem, save);
    });

    EXPECT_TRUE(ui.boxes.empty()) << LastBox().text;
    // Adding and subtracting the same race values is not enough for this in general: in floats
    // 0.00000001 + 1 - 1 gives 0.
    EXPECT_EQ(ReadFileBytes(save), original.bytes);
    EXPECT_EQ(ReadFileBytes(backup), original.bytes);
}

// The name is also the test's suffix, so it must be unique and hold no blanks. The face is a
// function so that its bytes are built when the test runs, not when the cases are registered.
struct RefusalCase {
    const char* name;
    bool gameInstalled;
    std::function<Bytes()> face;
    std::string messageStart;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class SaveAsFaceRefusalTest : public SaveAsFacePageTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveAsFaceRefusalTest, NextStaysOnThePageWithItsOwnMessage) {
    if (GetParam().gameInstalled) InstallImperialsAndNords();
    const std::string face = WriteFile("Save 4.ess", GetParam().face());

    Run([&] {
        ui.Type(IDC_FACEGEN_PATH, face);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_OPEN_FG);
        EXPECT_EQ(ui.PageTemplates(), kStartPages);
    });
    // An ASSERT, as the next lines index the first box.
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Only the start is compared, leaving the varying end of a message open. A text shorter than
    // the expected start simply compares unequal.
    EXPECT_EQ(ui.boxes[0].text.substr(0, GetParam().messageStart.size()), GetParam().messageStart) << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    // A refused face must leave no trace in the state, neither values nor a remembered save game.
    EXPECT_EQ(state.faceGenValues, FaceValues{});
    EXPECT_FALSE(state.faceSave.has_value());
}

const char kRaceNotFound[] = "The race of this save file's player cannot be found, so its face cannot be taken:\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsFaceRefusalTest,
    testing::Values(RefusalCase{"RaceOfAPluginNotInstalled", true,
                                [] {
                                    SaveGameSpec spec;
                                    spec.plugins = {"Oblivion.esm", "Missing Races.esp"};
                                    // Top byte 01 picks the second plugin of the list above,
                                    // Missing Races.esp, which InstallImperialsAndNords does not
                                    // provide.
                                    spec.raceFormId = 0x01000D62;
                                    return BuildSaveGame(spec).bytes;
                                },
                                std::string(kRaceNotFound) + "the race 0x01000D62 is to be found in "},
                    RefusalCase{"NoGameInstalled", false, [] { return BuildSaveGame(SaveGameSpec{}).bytes; },
                                kRaceNotFound},
                    RefusalCase{"Damaged", true,
                                [] {
                                    // One byte short at the end is enough to count as damaged. The
                                    // game is installed here, so a race that cannot be found is
                                    // not what stops the page.
                                    Bytes bytes = BuildSaveGame(SaveGameSpec{}).bytes;
                                    bytes.pop_back();
                                    return bytes;
                                },
                                "The face cannot be taken from this save file, as it is damaged: "}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
