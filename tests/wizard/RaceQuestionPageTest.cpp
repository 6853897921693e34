// The save file page's question when the save's player is of another race than
// the one the face is fitted to: asked on Next once the save game has passed
// its checks, No keeps the page and every file as it was, Yes converts; nothing
// is asked when the races are the same or either is not known.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

constexpr int kArgonian = 0;
constexpr int kImperial = 5;
constexpr int kCustomRace = 11;
constexpr std::uint32_t kArgonianFormId = 0x00023FE9;
constexpr std::uint32_t kImperialFormId = 0x00000907;

std::string Question(const std::string& saveRace, const std::string& faceRace) {
    return "The player of this save file is of another race than the one the face is being fitted to.\n"
           "The player's race: " +
           saveRace + "\nThe face's race: " + faceRace + "\nDo you wish to continue?";
}

// A plugin building on the master file, with one race of its own.
Bytes HighlandsPlugin() {
    return PluginWithMasters({"Oblivion.esm"},
                             {RaceRecord("Kestrova Highlander", SampleRaceValues(4), OwnFormId(1, 0xD62))});
}

// A plugin that holds the race's name and face subrecords outside any record.
Bytes LoosePlugin() {
    Bytes loose;
    for (const Subrecord& subrecord : RaceRecord("Kestrova Highlander", SampleRaceValues(4)).subrecords)
        AppendBytes(loose, SubrecordBytes(subrecord));
    return BuildPlugin({}, loose);
}

enum class Choice { BuiltIn, Typed, CustomFromHighlands, CustomFromLoose };

struct RaceCase {
    const char* name;
    MasterEdition edition;
    Choice choice;
    int builtIn;        // Choice::BuiltIn: the race list's index
    const char* typed;  // Choice::Typed: typed into the race list's text
    std::vector<std::string> savePlugins;
    std::uint32_t saveRace;
    bool dataHoldsHighlands;  // the game's Data folder holds Highlands.esp
    bool saveStructureReadable;
    const char* saveRaceText;  // the question's; null when nothing is asked
    const char* faceRaceText;
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

class RaceQuestionTest : public WizardFixture {
protected:
    // Installs the game, writes the save game of the case and returns its path.
    std::string Prepare(const RaceCase& c) {
        const std::string master = InstallGameWithMasterFile(BuildMasterFile(c.edition));
        if (c.dataHoldsHighlands) {
            WriteFileBytes(master.substr(0, master.size() - std::string("Oblivion.esm").size()) + "Highlands.esp",
                           HighlandsPlugin());
        }
        SaveGameSpec spec;
        spec.plugins = c.savePlugins;
        spec.raceFormId = c.saveRace;
        spec.face = SampleRaceValues(9);
        SaveGameImage image = BuildSaveGame(spec);
        // A form ID array past the file's end: nothing after the header adds up.
        if (!c.saveStructureReadable) PutU32(image.bytes, image.globalDataOffset, 0xFFFFFFF0);
        return WriteFile("save.ess", image.bytes);
    }

    void ChooseRace(const RaceCase& c) {
        switch (c.choice) {
        case Choice::BuiltIn:
            ui.Choose(IDC_RACE_LIST, c.builtIn);
            break;
        case Choice::Typed:
            ui.Type(IDC_RACE_LIST, c.typed);
            break;
        case Choice::CustomFromHighlands:
        case Choice::CustomFromLoose:
            ui.Choose(IDC_RACE_LIST, kCustomRace);
            ui.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
            ui.Type(IDC_CUSTOM_RACE_MOD, c.choice == Choice::CustomFromHighlands
                                             ? WriteFile("Highlands.esp", HighlandsPlugin())
                                             : WriteFile("Loose.esp", LoosePlugin()));
            break;
        }
    }

    // Walks to the save page with the case's race chosen and types the save's path.
    void OnSavePage(const RaceCase& c, const std::string& save, const std::function<void()>& script) {
        Run([&] {
            GoToRacePage();
            ChooseRace(c);
            ui.Press(WizardButton::Next);
            ASSERT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
            ui.Press(WizardButton::Next);
            ASSERT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
            ui.Type(IDC_SAVE_PATH, save);
            script();
        });
    }
};

class RaceQuestionAskedTest : public RaceQuestionTest, public testing::WithParamInterface<RaceCase> {};

TEST_P(RaceQuestionAskedTest, NoKeepsThePageAndEveryFileAsItWasAndYesConverts) {
    const RaceCase& c = GetParam();
    const std::string save = Prepare(c);
    const Bytes before = ReadFileBytes(save);
    OnSavePage(c, save, [&] {
        ui.Answer(ui::kAnswerNo);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        EXPECT_EQ(ReadFileBytes(save), before);
        EXPECT_FALSE(PathExists(save + ".kstrv_bak"));

        ui.Answer(ui::kAnswerYes);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
        EXPECT_EQ(ui.Window().Control(IDC_RESULT_TEXT).text, "successfull.");
    });
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const ShownBox& box : ui.boxes) {
        EXPECT_EQ(box.text, Question(c.saveRaceText, c.faceRaceText));
        EXPECT_EQ(box.caption, "Race confirmation");
        EXPECT_EQ(box.style, ui::kQuestionYesNo | ui::kDefaultSecondButton);
    }
    EXPECT_NE(ReadFileBytes(save), before);
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), before);
}

const std::vector<std::string> kMasterOnly = {"Oblivion.esm"};
const std::vector<std::string> kWithHighlands = {"Oblivion.esm", "Highlands.esp"};
const std::vector<std::string> kWithOtherFirst = {"Oblivion.esm", "Other.esp", "Highlands.esp"};
const std::vector<std::string> kWithOtherAfter = {"Oblivion.esm", "Highlands.esp", "Other.esp"};
constexpr auto kEnglish = MasterEdition::English;
constexpr auto kGerman = MasterEdition::German;

INSTANTIATE_TEST_SUITE_P(
    Races, RaceQuestionAskedTest,
    testing::Values(RaceCase{"BuiltInRaceForAPlayerOfAnother", kEnglish, Choice::BuiltIn, kImperial, nullptr,
                             kMasterOnly, kArgonianFormId, false, true, "Argonian", "Imperial"},
                    RaceCase{"TranslatedNameTypedForAPlayerOfAnotherRace", kGerman, Choice::Typed, 0, "Kaiserlicher",
                             kMasterOnly, kArgonianFormId, false, true, "Argonian", "Kaiserlicher (from Oblivion.esm)"},
                    RaceCase{"CustomRaceForAPlayerOfABuiltInRace", kEnglish, Choice::CustomFromHighlands, 0, nullptr,
                             kWithHighlands, kArgonianFormId, false, true, "Argonian",
                             "Kestrova Highlander (from Highlands.esp)"},
                    RaceCase{"CustomRaceForAPlayerOfAnotherPluginsRace", kEnglish, Choice::CustomFromHighlands, 0,
                             nullptr, kWithOtherAfter, 0x02000D62, false, true, "0x02000D62 from Other.esp",
                             "Kestrova Highlander (from Highlands.esp)"},
                    RaceCase{"BuiltInRaceForAPlayerOfAPluginsRaceNamedFromTheDataFolder", kEnglish, Choice::BuiltIn,
                             kImperial, nullptr, kWithOtherFirst, 0x02000D62, true, true,
                             "Kestrova Highlander (0x02000D62 from Highlands.esp)", "Imperial"},
                    RaceCase{"BuiltInRaceForAPlayerOfAPluginsRaceNotInTheDataFolder", kEnglish, Choice::BuiltIn,
                             kImperial, nullptr, kWithOtherFirst, 0x02000D62, false, true,
                             "0x02000D62 from Highlands.esp", "Imperial"}),
    [](const testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

class RaceQuestionNotAskedTest : public RaceQuestionTest, public testing::WithParamInterface<RaceCase> {};

TEST_P(RaceQuestionNotAskedTest, NextConvertsWithoutAQuestion) {
    const RaceCase& c = GetParam();
    const std::string save = Prepare(c);
    const Bytes before = ReadFileBytes(save);
    OnSavePage(c, save, [&] {
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
    });
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Races, RaceQuestionNotAskedTest,
    testing::Values(RaceCase{"SameBuiltInRace", kEnglish, Choice::BuiltIn, kArgonian, nullptr, kMasterOnly,
                             kArgonianFormId, false, true, nullptr, nullptr},
                    RaceCase{"SameBuiltInRaceFromATranslatedMasterFile", kGerman, Choice::BuiltIn, kArgonian, nullptr,
                             kMasterOnly, kArgonianFormId, false, true, nullptr, nullptr},
                    RaceCase{"SameRaceByItsTranslatedName", kGerman, Choice::Typed, 0, "Kaiserlicher", kMasterOnly,
                             kImperialFormId, false, true, nullptr, nullptr},
                    RaceCase{"SameCustomRace", kEnglish, Choice::CustomFromHighlands, 0, nullptr, kWithHighlands,
                             0x01000D62, false, true, nullptr, nullptr},
                    RaceCase{"CustomRaceOfAPluginNotInTheSavesList", kEnglish, Choice::CustomFromHighlands, 0, nullptr,
                             kMasterOnly, kArgonianFormId, false, true, nullptr, nullptr},
                    RaceCase{"CustomRaceNameInNoRaceRecord", kEnglish, Choice::CustomFromLoose, 0, nullptr,
                             kWithHighlands, kArgonianFormId, false, true, nullptr, nullptr}),
    [](const testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

const RaceCase kAnotherRace{"BuiltInRaceForAPlayerOfAnother",
                            kEnglish,
                            Choice::BuiltIn,
                            kImperial,
                            nullptr,
                            kMasterOnly,
                            kArgonianFormId,
                            false,
                            true,
                            "Argonian",
                            "Imperial"};

// Enter presses the question's default button, No: nothing changes.
TEST_F(RaceQuestionTest, EnterKeepsThePageAndEveryFileAsItWas) {
    const std::string save = Prepare(kAnotherRace);
    const Bytes before = ReadFileBytes(save);
    OnSavePage(kAnotherRace, save, [&] {
        ui.AnswerWithEnter();
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Race confirmation");
    EXPECT_EQ(ReadFileBytes(save), before);
    EXPECT_FALSE(PathExists(save + ".kstrv_bak"));
}

// A save game whose structure is not readable tells no race: only the damaged
// save's question comes, and Yes converts.
TEST_F(RaceQuestionTest, ASaveGameWithoutAReadableStructureAsksOnlyWhetherItIsWrittenByTheName) {
    RaceCase damaged = kAnotherRace;
    damaged.saveStructureReadable = false;
    const std::string save = Prepare(damaged);
    const Bytes before = ReadFileBytes(save);
    OnSavePage(damaged, save, [&] {
        ui.Answer(ui::kAnswerYes);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Damaged save file");
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), before);
}

TEST_F(RaceQuestionTest, BackAsksNothing) {
    const std::string save = Prepare(kAnotherRace);
    OnSavePage(kAnotherRace, save, [&] {
        ui.Press(WizardButton::Back);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
    });
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(state.saveFilePath, save);
}

// The save page's own checks come first: a save game that does not open for
// writing is refused without a word about its race.
TEST_F(RaceQuestionTest, ComesAfterTheSavePagesChecks) {
    namespace fs = std::filesystem;
    const std::string save = Prepare(kAnotherRace);
    fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    OnSavePage(kAnotherRace, save, [&] {
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to open file.");
}

// The race page's answer is its last: going back to it and choosing the
// player's race leaves nothing to ask.
TEST_F(RaceQuestionTest, ComparesWithTheRaceLastChosen) {
    const std::string save = Prepare(kAnotherRace);
    OnSavePage(kAnotherRace, save, [&] {
        ui.Press(WizardButton::Back);
        ui.Press(WizardButton::Back);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
        ui.Choose(IDC_RACE_LIST, kArgonian);
        ui.Press(WizardButton::Next);
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
    });
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace

}  // namespace kestrova
