// A custom race found by its name, told as the game knows it: the form ID of
// the race record that holds the name, and the plugin's file name and masters.
#include "core/races/CustomRaceIdentity.h"

#include <gtest/gtest.h>

#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";

Bytes Text(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// A book whose name and description are stored as a race's are.
Record Book(const std::string& name) {
    return Record{"BOOK", 0x01000A01, {{"EDID", Text("KestrovaBook")}, {"FULL", Text(name)}, {"DESC", Text("...")}}};
}

class CustomRaceIdentityTest : public testing::Test {
protected:
    std::optional<ChosenRace> Identify(const Bytes& plugin, const std::string& name = kRace) {
        WriteFileBytes(path, plugin);
        return IdentifyCustomRace(path, name);
    }

    TempDir dir;
    const std::string path = dir.Path("Kestrova Races.esp");
    const std::vector<std::string> masters = {"Oblivion.esm", "Big City.esm"};
};

TEST_F(CustomRaceIdentityTest, GivesTheFormIdOfTheRaceRecordHoldingTheName) {
    const std::optional<ChosenRace> race =
        Identify(PluginWithMasters(masters, {RaceRecord("Kestrova Lowlander", SampleRaceValues(1), OwnFormId(2, 0xD62)),
                                             RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))}));
    ASSERT_TRUE(race);
    EXPECT_EQ(race->formId, OwnFormId(2, 0xD63));
    EXPECT_EQ(race->pluginFileName, "Kestrova Races.esp");
    EXPECT_EQ(race->pluginMasters, masters);
}

TEST_F(CustomRaceIdentityTest, PassesTheGroupsBeforeTheRacesAndWalksIntoNone) {
    // The game's master file: settings, classes, the races, people, cells in blocks.
    std::vector<Record> races;
    for (std::size_t i = 0; i < 11; ++i) races.push_back(BuiltInRaceRecord(i, MasterEdition::English));
    races.push_back(RaceRecord(kRace, SampleRaceValues(2), 0x00000D63));
    const std::optional<ChosenRace> race = Identify(MasterFileOf(races));
    ASSERT_TRUE(race);
    EXPECT_EQ(race->formId, 0x00000D63u);
    EXPECT_TRUE(race->pluginMasters.empty());
}

TEST_F(CustomRaceIdentityTest, ABookOfTheSameNameBeforeTheRaceIsPassedOver) {
    Bytes plugin = RecordBytes(PluginHeaderRecord(masters));
    AppendBytes(plugin, GroupBytes("BOOK", {Book(kRace)}));
    AppendBytes(plugin, GroupBytes("RACE", {RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))}));
    const std::optional<ChosenRace> race = Identify(plugin);
    ASSERT_TRUE(race);
    EXPECT_EQ(race->formId, OwnFormId(2, 0xD63));
}

// The record named exactly, by its FULL, else its EDID; not one whose name
// ends with the name, nor one whose EDID is the name while its FULL is another.
TEST_F(CustomRaceIdentityTest, FollowsTheRecordNamedExactly) {
    Record byEditorId = RaceRecord("Other", SampleRaceValues(3), OwnFormId(2, 0xD64));
    DropSubrecord(byEditorId, "FULL");
    SubrecordOf(byEditorId, "EDID").data = Text(kRace);
    Record editorIdOnly = RaceRecord("Named Otherwise", SampleRaceValues(4), OwnFormId(2, 0xD65));
    SubrecordOf(editorIdOnly, "EDID").data = Text(kRace);
    const std::optional<ChosenRace> race = Identify(PluginWithMasters(
        masters, {RaceRecord(std::string("High ") + kRace, SampleRaceValues(1), OwnFormId(2, 0xD62)), editorIdOnly,
                  byEditorId, RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))}));
    ASSERT_TRUE(race);
    EXPECT_EQ(race->formId, OwnFormId(2, 0xD64));
}

// A plugin whose records cannot be read (a group past the file's end before
// any races' top group): the record that holds the byte search's match, as the
// values come from there; none when that lies outside a race record, or
// begins in its header. The races lie in a group of another type than a top
// group's, which the walk by name does not enter.
TEST_F(CustomRaceIdentityTest, APluginWhoseRecordsCannotBeReadGivesTheRecordHoldingTheBytesFound) {
    Bytes broken = GroupOf("CELL", {});
    broken[4] = 0xFF;
    Bytes inRace = RecordBytes(PluginHeaderRecord(masters));
    AppendBytes(inRace, GroupOf("RACE", RecordBytes(RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))), 1));
    AppendBytes(inRace, broken);
    const std::optional<ChosenRace> race = Identify(inRace);
    ASSERT_TRUE(race);
    EXPECT_EQ(race->formId, OwnFormId(2, 0xD63));
    EXPECT_EQ(race->pluginMasters, masters);

    Bytes inBook = RecordBytes(PluginHeaderRecord(masters));
    AppendBytes(inBook, GroupBytes("BOOK", {Book(kRace)}));
    AppendBytes(inBook, broken);
    AppendBytes(inBook, GroupBytes("RACE", {RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))}));
    EXPECT_FALSE(Identify(inBook));

    // "Kest", a zero and "DESC" across a race record's header (its version
    // control field) and its data, which begins with a subrecord "\0DES" of 67
    // bytes ('C', 0) and so reads as the race "Other".
    Bytes data = {0, 'D', 'E', 'S', 'C', 0};
    AppendBytes(data, Bytes(67, 'x'));
    AppendBytes(data, SubrecordBytes({"FULL", Text("Other")}));
    Bytes record = {'R', 'A', 'C', 'E'};
    AppendU32(record, static_cast<std::uint32_t>(data.size()));
    AppendU32(record, 0);
    AppendU32(record, OwnFormId(2, 0xD66));
    AppendBytes(record, {'K', 'e', 's', 't'});
    AppendBytes(record, data);
    Bytes inHeader = RecordBytes(PluginHeaderRecord(masters));
    AppendBytes(inHeader, GroupOf("RACE", record, 1));
    AppendBytes(inHeader, broken);
    EXPECT_FALSE(Identify(inHeader, "Kest"));
}

TEST_F(CustomRaceIdentityTest, PluginThatBreaksItsLayoutBeforeTheRaceGivesNoRace) {
    Bytes plugin = PluginWithMasters(masters, {RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))});
    const std::size_t group = RecordBytes(PluginHeaderRecord(masters)).size();
    plugin.at(group + 4) = 0x08;  // the races' group claims fewer bytes than its own header
    plugin.at(group + 5) = plugin.at(group + 6) = plugin.at(group + 7) = 0;
    EXPECT_FALSE(Identify(plugin));
}

TEST_F(CustomRaceIdentityTest, FileWithoutAPluginsHeaderGivesNoRace) {
    Bytes plugin = GroupBytes("RACE", {RaceRecord(kRace, SampleRaceValues(2), OwnFormId(2, 0xD63))});
    EXPECT_FALSE(Identify(plugin));
}

TEST_F(CustomRaceIdentityTest, NameNotThereOrFileMissingGivesNoRace) {
    EXPECT_FALSE(Identify(PluginWithMasters(masters, {RaceRecord("Kestrova Lowlander", SampleRaceValues(1))})));
    EXPECT_FALSE(IdentifyCustomRace(dir.Path("missing.esp"), kRace));
}

}  // namespace

}  // namespace kestrova
