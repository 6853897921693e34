// The race page: the race list, the custom race's controls and the leave check.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

const int kCustomControls[] = {IDC_CUSTOM_RACE_NAME_LABEL, IDC_CUSTOM_RACE_MOD_LABEL, IDC_CUSTOM_RACE_NAME,
                               IDC_CUSTOM_RACE_MOD, IDC_BROWSE};
constexpr int kCustomRace = 11;
constexpr int kNord = 7;

class SelectRacePageTest : public WizardFixture {
protected:
    void OnRacePage(const std::function<void()>& script) {
        Run([&] {
            GoToRacePage();
            script();
        });
    }
    bool CustomControlsEnabled(bool enabled) {
        for (int id : kCustomControls)
            if (ui.Window().Control(id).enabled != enabled) return false;
        return true;
    }
    std::string WritePlugin(const std::string& name, const std::vector<Record>& races) {
        return WriteFile(name, BuildPlugin(races));
    }

    const FaceValues customValues = SampleRaceValues(21);
};

TEST_F(SelectRacePageTest, FreshPageOffersTheRacesWithImperialAndSearchesTheMasterFile) {
    InstallGame({RaceRecord("Nord", SampleRaceValues(5)), RaceRecord("Imperial", imperialValues)});
    OnRacePage([&] {
        const FakeControl& races = ui.Window().Control(IDC_RACE_LIST);
        EXPECT_EQ(races.items,
                  (std::vector<std::string>{"Argonian", "Breton", "Dark Elf", "Dremora", "High Elf", "Imperial",
                                            "Khajiit", "Nord", "Orc", "Redguard", "Wood Elf", "Custom Race"}));
        EXPECT_EQ(races.selection, 5);
        EXPECT_EQ(races.text, "Imperial");
        EXPECT_TRUE(CustomControlsEnabled(false));
        EXPECT_EQ(ui.Window().Control(IDC_CUSTOM_RACE_NAME).text, "");
        EXPECT_EQ(ui.Window().Control(IDC_CUSTOM_RACE_MOD).text, "");
        EXPECT_EQ(ui.Buttons(), kBackNext);

        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
    });
    EXPECT_EQ(state.raceValues, imperialValues);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SelectRacePageTest, CustomRaceEnablesItsControlsWhichKeepTheirTexts) {
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        EXPECT_TRUE(CustomControlsEnabled(true));
        ui.Type(IDC_CUSTOM_RACE_NAME, "Elf Kin");
        ui.Type(IDC_CUSTOM_RACE_MOD, "kin.esp");
        ui.Choose(IDC_RACE_LIST, 2);
        EXPECT_TRUE(CustomControlsEnabled(false));
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        EXPECT_TRUE(CustomControlsEnabled(true));
        EXPECT_EQ(ui.Window().Control(IDC_CUSTOM_RACE_NAME).text, "Elf Kin");
        EXPECT_EQ(ui.Window().Control(IDC_CUSTOM_RACE_MOD).text, "kin.esp");
    });
}

struct RefusalCase {
    const char* name;
    bool installGame;  // with Imperial only
    bool hasGameKey;   // without the game: whether the key exists, with no value
    int choice;        // race list index
    const char* customName;
    // Written by the test: "*" a plugin without that race, "none" a file that is
    // no plugin, "faceless" a plugin whose race lacks its FGGA.
    const char* customPlugin;
    const char* message;  // "+path": "Unable to open file: " and the plugin's path
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class SelectRaceRefusalTest : public SelectRacePageTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SelectRaceRefusalTest, LeaveCheckKeepsThePageOnBackAndNext) {
    const RefusalCase& c = GetParam();
    if (c.installGame) InstallGame({RaceRecord("Imperial", imperialValues)});
    if (c.hasGameKey) registry.AddKey(RegistryRoot::LocalMachine, kGameKeyName);
    std::string plugin = c.customPlugin;
    if (plugin == "*") plugin = WritePlugin("other.esp", {RaceRecord("Other", customValues)});
    if (plugin == "missing") plugin = dir.Path("missing.esp");
    if (plugin == "none") plugin = WriteFile("none.esp", GroupBytes("RACE", {RaceRecord("Kin", customValues)}));
    if (plugin == "faceless") {
        Record kin = RaceRecord("Kin", customValues);
        DropSubrecord(kin, "FGGA");
        plugin = WritePlugin("faceless.esp", {kin, RaceRecord("Next", SampleRaceValues(3))});
    }
    const std::string expected =
        std::string(c.message) == "+path" ? "Unable to open file: " + plugin : std::string(c.message);
    state.raceValues.fill(0.5f);
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, c.choice);
        if (c.choice == kCustomRace) {
            ui.Type(IDC_CUSTOM_RACE_NAME, c.customName);
            ui.Type(IDC_CUSTOM_RACE_MOD, plugin);
        }
        for (WizardButton button : {WizardButton::Next, WizardButton::Back}) {
            ui.Press(button);
            EXPECT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
        }
    });
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const ShownBox& box : ui.boxes) {
        EXPECT_EQ(box.text, expected);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.style, ui::kErrorOk);
    }
    FaceValues untouched;
    untouched.fill(0.5f);
    EXPECT_EQ(state.raceValues, untouched);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SelectRaceRefusalTest,
    testing::Values(
        RefusalCase{"CustomBothEmpty", false, false, kCustomRace, "", "",
                    "You haven't filled the custom race's name edit box!"},
        RefusalCase{"CustomPluginEmpty", false, false, kCustomRace, "Kin", "",
                    "You haven't filled the custom race's mod edit box!"},
        RefusalCase{"NoGameKey", false, false, kNord, "", "",
                    "It seems that Oblivion is not installed on your computer or the "
                    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion registry key is not accessible."},
        RefusalCase{"NoInstalledPath", false, true, kNord, "", "",
                    "It seems that Oblivion is not installed on your computer or the "
                    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion\\Installed Path registry value is "
                    "not accessible."},
        RefusalCase{"RaceNotInMaster", true, false, kNord, "", "", "The selected race is not found in this file!"},
        RefusalCase{"RaceNotInPlugin", false, false, kCustomRace, "Kin", "*",
                    "The selected race is not found in this file!"},
        RefusalCase{"PluginMissing", false, false, kCustomRace, "Kin", "missing", "+path"},
        RefusalCase{"FileThatIsNoPlugin", false, false, kCustomRace, "Kin", "none", "This is not a plugin file"},
        RefusalCase{"RaceWithoutItsFace", false, false, kCustomRace, "Kin", "faceless",
                    "The selected race's record cannot be read from this file!\n\nThe race record 0x00000907 has no "
                    "FGGA subrecord."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A class of the same name before the races, and a race whose name ends with
// it: the values are the named race record's own.
TEST_F(SelectRacePageTest, CustomRaceValuesComeFromItsOwnRecord) {
    const Record kinClass{"CLAS", 0x00012345, {{"FULL", {'K', 'i', 'n', 0}}, {"DESC", {0}}}};
    const std::string plugin =
        WriteFile("kin.esp", PluginOf({GroupBytes("CLAS", {kinClass}),
                                       GroupBytes("RACE", {RaceRecord("Elf Kin", SampleRaceValues(3), 0x00000D62),
                                                           RaceRecord("Kin", customValues, 0x00000D63)})}));
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_NAME, "Kin");
        ui.Type(IDC_CUSTOM_RACE_MOD, plugin);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
    });
    EXPECT_EQ(state.raceValues, customValues);
    ASSERT_TRUE(state.raceIdentity);
    EXPECT_EQ(state.raceIdentity->formId, 0x00000D63u);
    EXPECT_TRUE(ui.boxes.empty());
}

// No registry: the custom race never consults it.
TEST_F(SelectRacePageTest, CustomRaceIsSearchedAsTypedInTheUsersPlugin) {
    const std::string longName(300, 'K');
    const std::string plugin = WritePlugin(
        "kin.esp", {RaceRecord("  ", SampleRaceValues(8)), RaceRecord(longName.substr(0, 254), customValues)});
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_MOD, plugin);
        ui.Type(IDC_CUSTOM_RACE_NAME, "  ");
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
        EXPECT_EQ(state.raceValues, SampleRaceValues(8));

        ui.Press(WizardButton::Back);
        ui.Type(IDC_CUSTOM_RACE_NAME, longName);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
        EXPECT_EQ(state.raceValues, customValues) << "only the first 254 characters are searched";
    });
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(registry.opened.empty());
}

// The game's tools write a name in the code page of a Western edition
// (Windows-1252), which is the system's ANSI code page of the tests on Windows.
class GameCodePageTest : public SelectRacePageTest {
protected:
    void SetUp() override {
        SelectRacePageTest::SetUp();
#ifdef _WIN32
        if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    }
};

TEST_F(GameCodePageTest, AnAccentedNameIsFoundAsTheGamesToolsWroteIt) {
    const std::string plugin = WritePlugin("breton.esp", {RaceRecord("Bret\xF3n", customValues)});
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_MOD, plugin);
        ui.Type(IDC_CUSTOM_RACE_NAME, "Bret\u00f3n");
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
    });
    EXPECT_EQ(state.raceValues, customValues);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GameCodePageTest, ALongNameIsCutAfter254CharactersNotBytes) {
    std::string longName;
    for (int i = 0; i < 300; ++i) longName += "\u00e9";
    // Cut after 254 bytes, the name would be the first race's.
    const std::string plugin = WritePlugin("long.esp", {RaceRecord(std::string(127, '\xE9'), SampleRaceValues(9)),
                                                        RaceRecord(std::string(254, '\xE9'), customValues)});
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_MOD, plugin);
        ui.Type(IDC_CUSTOM_RACE_NAME, longName);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
    });
    EXPECT_EQ(state.raceValues, customValues);
}

// A character the code page lacks would come out as '?': the plugin holds a
// race of that spelling, which must not be the one taken.
TEST_F(GameCodePageTest, ANameWithACharacterTheGamesCodePageLacksIsRefusedUnsearched) {
    InstallGame({RaceRecord("????", SampleRaceValues(5))});
    const std::string plugin = WritePlugin("mangled.esp", {RaceRecord("????", SampleRaceValues(6))});
    state.raceValues.fill(0.5f);
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_MOD, plugin);
        ui.Type(IDC_CUSTOM_RACE_NAME, "\u042e\u043b\u0438\u044f");
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
        ui.Choose(IDC_RACE_LIST, kNord);
        ui.Type(IDC_RACE_LIST, "\u3086\u304d");
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
    });
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const ShownBox& box : ui.boxes) {
        EXPECT_EQ(box.text, "The race's name contains a character that the game's files cannot hold!");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.style, ui::kErrorOk);
    }
    FaceValues untouched;
    untouched.fill(0.5f);
    EXPECT_EQ(state.raceValues, untouched);
}

// The translated editions name the races in their own language; each race of
// the list is found all the same, by its form ID, with the English edition's values.
TEST_F(SelectRacePageTest, EveryRaceOfTheListGetsTheSameValuesFromATranslatedMasterFile) {
    for (MasterEdition edition : {MasterEdition::English, MasterEdition::German}) {
        SCOPED_TRACE(edition == MasterEdition::English ? "English" : "German");
        InstallGameWithMasterFile(BuildMasterFile(edition));
        OnRacePage([&] {
            for (int item = 0; item < kCustomRace; ++item) {
                state.raceValues.fill(0.5f);
                ui.Choose(IDC_RACE_LIST, item);
                ui.Press(WizardButton::Next);
                ASSERT_EQ(ui.CurrentTemplate(), IDD_SETTINGS) << item << ": " << LastBox().text;
                EXPECT_EQ(state.raceValues, BuiltInRaceValues(static_cast<std::size_t>(item)))
                    << ui.Window().Control(IDC_RACE_LIST).text;
                ui.Press(WizardButton::Back);
                ASSERT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
            }
        });
        EXPECT_TRUE(ui.boxes.empty());
    }
}

TEST_F(SelectRacePageTest, ARaceThatATranslatedMasterFileLacksIsNotFound) {
    std::vector<Record> withoutDarkElf;
    for (std::size_t i = 0; i < 11; ++i) {
        if (i != 2) withoutDarkElf.push_back(BuiltInRaceRecord(i, MasterEdition::German));
    }
    InstallGameWithMasterFile(MasterFileOf(withoutDarkElf));
    state.raceValues.fill(0.5f);
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, 2);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The selected race is not found in this file!");
    FaceValues untouched;
    untouched.fill(0.5f);
    EXPECT_EQ(state.raceValues, untouched);
}

TEST_F(SelectRacePageTest, TextTypedIntoTheListIsSearchedAsABuiltInRace) {
    const FaceValues nordValues = SampleRaceValues(5);
    InstallGame({RaceRecord("Imperial", imperialValues), RaceRecord("Nord", nordValues)});
    OnRacePage([&] {
        ui.Type(IDC_RACE_LIST, "Nord");
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
    });
    EXPECT_EQ(state.raceValues, nordValues);
}

TEST_F(SelectRacePageTest, BrowseStartsInTheGamesDataFolderAndFillsThePluginEdit) {
    InstallGame({});
    std::string dataFolder;
    ASSERT_EQ(folders.GetPluginFolder(dataFolder), RegistryLookupResult::Found);
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_MOD, "typed.esp");
        ui.CancelFileDialog();
        ui.Click(IDC_BROWSE);
        EXPECT_EQ(ui.Window().Control(IDC_CUSTOM_RACE_MOD).text, "typed.esp");
        ui.ChooseFile("C:\\Mods\\kin.esp");
        ui.Click(IDC_BROWSE);
        EXPECT_EQ(ui.Window().Control(IDC_CUSTOM_RACE_MOD).text, "C:\\Mods\\kin.esp");
    });
    ASSERT_EQ(ui.fileDialogs.size(), 2u);
    const FileDialogRequest& request = ui.fileDialogs[0];
    EXPECT_TRUE(request.openDialog);
    EXPECT_EQ(request.filter, "Oblivion plugin files (*.esp;*.esm)|*.esp;*.esm||");
    EXPECT_EQ(request.flags, ui::kFileHideReadOnly | ui::kFileOverwritePrompt);
    EXPECT_EQ(request.initialFolder, dataFolder);
}

TEST_F(SelectRacePageTest, BrowseWithoutTheGameOpensWhereTheSystemChooses) {
    OnRacePage([&] {
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.CancelFileDialog();
        ui.Click(IDC_BROWSE);
    });
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].initialFolder, "");
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace

}  // namespace kestrova
