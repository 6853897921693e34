// The save game's own race, from the file that defines it: the master file for
// the form IDs of mod index 0, else the plugin of the save's list beside it.
#include "core/races/SaveRaceLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

constexpr std::size_t kArgonian = 0;
const std::vector<std::string> kLoadOrder = {"Oblivion.esm", "Big City.esm", "Kestrova Races.esp"};

bool SameBits(const FaceValues& a, const FaceValues& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

class SaveRaceLookupTest : public testing::Test {
protected:
    // The game's folder: the English master file and the plugins.
    std::string Game(const std::vector<std::pair<std::string, Bytes>>& plugins = {}) {
        std::vector<std::pair<std::string, Bytes>> files = {{"Oblivion.esm", BuildMasterFile(MasterEdition::English)}};
        files.insert(files.end(), plugins.begin(), plugins.end());
        return WriteGameFolder(dir.Path("Oblivion"), files);
    }

    TempDir dir;
    const FaceValues ownValues = SampleRaceValues(21);
};

TEST_F(SaveRaceLookupTest, RaceOfModIndexZeroComesFromTheMasterFile) {
    const std::string master = Game();
    const SaveRaceLookup lookup = LoadSaveRace(SaveRace{0x00023FE9, kLoadOrder}, master);
    ASSERT_EQ(lookup.outcome, SaveRaceOutcome::Loaded) << lookup.problem;
    EXPECT_EQ(lookup.pluginPath, master);
    EXPECT_EQ(lookup.pluginName, "Oblivion.esm");
    EXPECT_EQ(lookup.race.formId, 0x00023FE9u);
    EXPECT_EQ(lookup.race.name, "Argonian");
    EXPECT_TRUE(SameBits(lookup.race.faceValues, BuiltInRaceValues(kArgonian)));
}

// The plugin comes fourth in the load order and has two masters. It also
// changes a race of one of them under that race's form ID, and holds a race
// under the save's form ID as it is; its own race, of the same low 24 bits,
// has its number of masters in the top byte.
TEST_F(SaveRaceLookupTest, RaceOfAnotherModIndexComesFromThePluginTheSavesListNamesThere) {
    const std::string master =
        Game({{"Kestrova Races.esp",
               PluginWithMasters({"Oblivion.esm", "Big City.esm"},
                                 {RaceRecord("Changed", SampleRaceValues(20), 0x01000D62),
                                  RaceRecord("Not the save's", SampleRaceValues(22), 0x03000D62),
                                  RaceRecord("Kestrova Highlander", ownValues, OwnFormId(2, 0xD62))})}});
    const std::vector<std::string> loadOrder = {"Oblivion.esm", "Big City.esm", "Other.esp", "Kestrova Races.esp"};
    const SaveRaceLookup lookup = LoadSaveRace(SaveRace{0x03000D62, loadOrder}, master);
    ASSERT_EQ(lookup.outcome, SaveRaceOutcome::Loaded) << lookup.problem;
    EXPECT_EQ(lookup.pluginName, "Kestrova Races.esp");
    EXPECT_EQ(lookup.pluginPath, master.substr(0, master.size() - std::strlen("Oblivion.esm")) + "Kestrova Races.esp");
    EXPECT_EQ(lookup.race.formId, OwnFormId(2, 0xD62));
    EXPECT_EQ(lookup.race.name, "Kestrova Highlander");
    EXPECT_TRUE(SameBits(lookup.race.faceValues, ownValues));
}

struct FailureCase {
    const char* name;
    std::uint32_t formId;
    std::vector<std::pair<std::string, Bytes>> plugins;
    SaveRaceOutcome outcome;
    const char* lookedIn;  // the file's name, or "" for none
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SaveRaceFailureTest : public SaveRaceLookupTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SaveRaceFailureTest, SaysWhichFileItLookedIn) {
    const FailureCase& c = GetParam();
    const std::string master = Game(c.plugins);
    const SaveRaceLookup lookup = LoadSaveRace(SaveRace{c.formId, kLoadOrder}, master);
    EXPECT_EQ(lookup.outcome, c.outcome) << lookup.problem;
    const std::string lookedIn = c.lookedIn;
    if (lookedIn.empty()) {
        EXPECT_EQ(lookup.pluginPath, "");
    } else {
        EXPECT_EQ(lookup.pluginPath.substr(lookup.pluginPath.size() - lookedIn.size()), lookedIn);
    }
    EXPECT_EQ(lookup.outcome == SaveRaceOutcome::Malformed, !lookup.problem.empty()) << lookup.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveRaceFailureTest,
    testing::Values(
        FailureCase{"PluginPastTheSavesList", 0x03000D62, {}, SaveRaceOutcome::NoSuchPlugin, ""},
        FailureCase{"PluginNotInTheDataFolder", 0x02000D62, {}, SaveRaceOutcome::FileNotOpened, "Kestrova Races.esp"},
        FailureCase{
            "PluginWithoutTheRace",
            0x02000D62,
            {{"Kestrova Races.esp", PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Other", {}, 0x01000D63)})}},
            SaveRaceOutcome::NotFound,
            "Kestrova Races.esp"},
        // With one master its own races are 0x01...: 0x02000D62 is none of its.
        FailureCase{
            "PluginWhoseOwnRacesHaveAnotherTopByte",
            0x02000D62,
            {{"Kestrova Races.esp", PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Other", {}, 0x02000D62)})}},
            SaveRaceOutcome::NotFound,
            "Kestrova Races.esp"},
        FailureCase{"FileThatIsNoPlugin",
                    0x02000D62,
                    {{"Kestrova Races.esp", GroupBytes("RACE", {RaceRecord("Other", {}, 0x00000D62)})}},
                    SaveRaceOutcome::Malformed,
                    "Kestrova Races.esp"},
        FailureCase{"MasterWithoutTheRace", 0x00000D62, {}, SaveRaceOutcome::NotFound, "Oblivion.esm"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SaveRaceLookupTest, ARaceThatCannotBeReadTellsWhy) {
    Record withoutFgga = RaceRecord("Kestrova Highlander", ownValues, OwnFormId(1, 0xD62));
    DropSubrecord(withoutFgga, "FGGA");
    const std::string master = Game({{"Kestrova Races.esp", PluginWithMasters({"Oblivion.esm"}, {withoutFgga})}});
    const SaveRaceLookup lookup = LoadSaveRace(SaveRace{0x02000D62, kLoadOrder}, master);
    EXPECT_EQ(lookup.outcome, SaveRaceOutcome::Malformed);
    EXPECT_EQ(lookup.problem, "the race record 0x01000D62 has no FGGA subrecord");
}

// The save's plugin list is the save's to say, and any file may be given as a
// save: its names are file names of the data folder, never paths. The files
// that a path would reach hold the race, so that reading them would load it.
TEST_F(SaveRaceLookupTest, APluginNameThatIsNoFileNameIsRefusedAndNothingIsOpened) {
    const Bytes plugin = PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Outside", ownValues, OwnFormId(1, 0xD62))});
    const std::string master = Game({{"Kestrova", plugin}});
    WriteFileBytes(dir.Path("Oblivion/outside.esp"), plugin);
    const struct {
        std::string name;
        const char* why;
    } cases[] = {
        {"../outside.esp", "it holds a folder separator"},
        {"../../../../etc/passwd", "it holds a folder separator"},
        {"..\\outside.esp", "it holds a folder separator"},
        {"Data/Kestrova", "it holds a folder separator"},
        {"..", "it holds \"..\""},
        {"C:Kestrova", "it holds a colon, which names a drive or a stream"},
        {"Kestrova:stream", "it holds a colon, which names a drive or a stream"},
        {std::string("Kestrova\0Races.esp", 18), "it holds a control character"},
        {"Kestrova\x01", "it holds a control character"},
        {"Kestrova\x1F", "it holds a control character"},
        {"Kestrova\x7F", "it holds a control character"},
        {"Kestrova\n", "it holds a control character"},
        {"", "it is empty"},
    };
    for (const auto& c : cases) {
        const SaveRaceLookup lookup = LoadSaveRace(SaveRace{0x01000D62, {"Oblivion.esm", c.name}}, master);
        EXPECT_EQ(lookup.outcome, SaveRaceOutcome::NotAFileName) << c.name;
        EXPECT_EQ(lookup.problem, c.why) << c.name;
        EXPECT_EQ(lookup.pluginName, c.name);
        EXPECT_EQ(lookup.pluginPath, "") << c.name;
    }
    // The same plugin by its own name is read.
    EXPECT_EQ(LoadSaveRace(SaveRace{0x01000D62, {"Oblivion.esm", "Kestrova"}}, master).outcome,
              SaveRaceOutcome::Loaded);
}

// As Windows finds a file: in any ASCII letter case, the exact name first.
TEST_F(SaveRaceLookupTest, APluginIsFoundInTheDataFolderInAnyLetterCaseTheExactNameFirst) {
    const Bytes lower = PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Lower", ownValues, OwnFormId(1, 0xD62))});
    const SaveRace race{0x01000D62, {"Oblivion.esm", "DLCShiveringIsles.esp"}};
    const std::string master = Game({{"dlcshiveringisles.esp", lower}});
    const SaveRaceLookup found = LoadSaveRace(race, master);
    ASSERT_EQ(found.outcome, SaveRaceOutcome::Loaded) << found.problem;
    EXPECT_EQ(fs::u8path(found.pluginPath), fs::u8path(dir.Path("Oblivion/Data/dlcshiveringisles.esp")));
    EXPECT_EQ(found.pluginName, "DLCShiveringIsles.esp");
    EXPECT_EQ(found.race.name, "Lower");
    EXPECT_EQ(LoadSaveRace(SaveRace{0x01000D62, {"Oblivion.esm", "DLCShiveringIsles.esm"}}, master).outcome,
              SaveRaceOutcome::FileNotOpened);
#ifndef _WIN32  // a folder of Windows holds one of the two spellings
    Game({{"DLCShiveringIsles.esp",
           PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Exact", SampleRaceValues(3), OwnFormId(1, 0xD62))})},
          {"DLCSHIVERINGISLES.ESP", lower}});
    const SaveRaceLookup exact = LoadSaveRace(race, master);
    ASSERT_EQ(exact.outcome, SaveRaceOutcome::Loaded) << exact.problem;
    EXPECT_EQ(fs::u8path(exact.pluginPath), fs::u8path(dir.Path("Oblivion/Data/DLCShiveringIsles.esp")));
    EXPECT_EQ(exact.race.name, "Exact");
#endif
}

}  // namespace

}  // namespace kestrova
