/*
 * Tests two ways to get a race's face values out of a plugin that each test builds and writes to a
 * temporary folder. LoadRaceFaceValues searches the file's bytes for the name and writes into the
 * caller's array, so the tests first fill that array with a marker value to see what was replaced.
 * LoadNamedRace follows the file's records instead and returns the values with a form ID and a
 * problem text. When the records cannot be read it falls back on the byte search, which one test
 * compares with a direct call.
 */
#include "core/races/RaceLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

constexpr float kEarlier = 7.5f;

FaceValues Earlier() {
    FaceValues values;
    values.fill(kEarlier);
    return values;
}

// Copies the bytes rather than casting the pointer, which the aliasing rules forbid. Comparing
// bits tells 0.0 from -0.0 and lets a NaN equal itself, where comparing floats would do neither.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Values compared bit for bit, from index first on for count values.
void ExpectValues(const FaceValues& actual, const FaceValues& expected, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        EXPECT_EQ(Bits(actual[i]), Bits(expected[i])) << "value " << i;
    }
}

class RaceLookupTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.Path("Races.esp");
    // Passed to the lookup as both input and output, so it carries over from one Lookup to the
    // next within a test. A test that looks up again must set it back to Earlier() if the call
    // before changed it.
    FaceValues values = Earlier();

    RaceLookupResult Lookup(const std::vector<Record>& races, const std::string& name) {
        WriteFileBytes(path, BuildPlugin(races));
        return LoadRaceFaceValues(path, name, values);
    }
};

}  // namespace

TEST_F(RaceLookupTest, LoadsTheNamedRacesThreeSubrecords) {
    const FaceValues nord = SampleRaceValues(2);
    ASSERT_EQ(Lookup({RaceRecord("Imperial", SampleRaceValues(1)), RaceRecord("Nord", nord),
                      RaceRecord("Orc", SampleRaceValues(3))},
                     "Nord"),
              RaceLookupResult::Loaded);
    ExpectValues(values, nord, 0, kFaceValueCount);
}

TEST_F(RaceLookupTest, AFileThatDoesNotOpenLeavesTheValues) {
    WriteFileBytes(path, BuildPlugin({RaceRecord("Nord", SampleRaceValues(2))}));
    // Keeps the plugin open for reading during the loop. That alone makes the third target fail,
    // since the file exists and holds the race.
    CMyFile holder;
    ASSERT_TRUE(holder.Open(path, CMyFile::Mode::Read));
    for (const std::string& target : {dir.Path("missing.esm"), dir.Root(), path}) {
        EXPECT_EQ(LoadRaceFaceValues(target, "Nord", values), RaceLookupResult::FileNotOpened) << target;
        ExpectValues(values, Earlier(), 0, kFaceValueCount);
    }
}

TEST_F(RaceLookupTest, ARaceThatIsNotThereLeavesTheValues) {
    Record descLater = RaceRecord("Argonian", SampleRaceValues(1));
    // The name is there, but followed by another subrecord than DESC.
    SubrecordOf(descLater, "DESC").tag = "ICON";
    const struct { const char* name; } cases[] = {{"Khajiit"}, {"nord"}, {"Nord "}, {"Argonian"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Lookup({descLater, RaceRecord("Nord", SampleRaceValues(2))}, c.name), RaceLookupResult::RaceNotFound)
            << c.name;
        ExpectValues(values, Earlier(), 0, kFaceValueCount);
    }
}

TEST_F(RaceLookupTest, TheNameMayEndAStoredNameAndTheFirstMatchWins) {
    const FaceValues highElf = SampleRaceValues(1);
    // "Elf" is also the end of "HighElf", which comes first in the file. What stands before the
    // match is not checked, so the race named exactly "Elf" is not reached.
    ASSERT_EQ(Lookup({RaceRecord("HighElf", highElf), RaceRecord("Elf", SampleRaceValues(2))}, "Elf"),
              RaceLookupResult::Loaded);
    ExpectValues(values, highElf, 0, kFaceValueCount);
}

TEST_F(RaceLookupTest, AnEmptyNameMatchesTheFirstDescriptionAfterAnyText) {
    const FaceValues first = SampleRaceValues(4);
    ASSERT_EQ(Lookup({RaceRecord("Breton", first), RaceRecord("Redguard", SampleRaceValues(5))}, ""),
              RaceLookupResult::Loaded);
    ExpectValues(values, first, 0, kFaceValueCount);
}

TEST_F(RaceLookupTest, SubrecordsOfAnotherSizeArePassedOverForLaterOnes) {
    Record odd = RaceRecord("Imperial", SampleRaceValues(1));
    // 196 bytes are 49 floats, one short of the 50 that FGGS holds. The search goes on to the next
    // FGGS of the right size and so leaves Imperial's intact FGGA and FGTS behind.
    SubrecordOf(odd, "FGGS").data.resize(196);
    const FaceValues next = SampleRaceValues(2);
    // From the next race's FGGS on, its FGGA and FGTS follow as well.
    ASSERT_EQ(Lookup({odd, RaceRecord("Nord", next)}, "Imperial"), RaceLookupResult::Loaded);
    ExpectValues(values, next, 0, kFaceValueCount);
}

TEST_F(RaceLookupTest, ARaceWithoutFaceTakesTheNextRacesValues) {
    const FaceValues next = SampleRaceValues(3);
    // Dremora's name is found but no face follows it in its record, so the search runs on into
    // Orc's. The result is still Loaded and does not say whose values they are; LoadNamedRace
    // refuses such a race.
    ASSERT_EQ(Lookup({RaceRecordWithoutFace("Dremora"), RaceRecord("Orc", next)}, "Dremora"), RaceLookupResult::Loaded);
    ExpectValues(values, next, 0, kFaceValueCount);
}

TEST_F(RaceLookupTest, MissingSubrecordsKeepTheEarlierValues) {
    const FaceValues own = SampleRaceValues(6);
    Record withoutFgga = RaceRecord("Nord", own);
    DropSubrecord(withoutFgga, "FGGA");
    // FGGS is read; FGGA is not found, which leaves the file at its end for FGTS as well.
    ASSERT_EQ(Lookup({withoutFgga}, "Nord"), RaceLookupResult::Loaded);
    // The array holds 50 values of FGGS, then 30 of FGGA, then 50 of FGTS. So values 0 to 49 are
    // new and the 80 from 50 on are old, although the record does hold an FGTS.
    ExpectValues(values, own, 0, 50);
    ExpectValues(values, Earlier(), 50, 80);

    values = Earlier();
    // Loaded means that the name was found, not that values were read: here none of the three
    // subrecords exists and the array stays as it was.
    ASSERT_EQ(Lookup({RaceRecordWithoutFace("Nord")}, "Nord"), RaceLookupResult::Loaded);
    ExpectValues(values, Earlier(), 0, kFaceValueCount);
}

TEST_F(RaceLookupTest, AFileEndingInsideTheDataReplacesOnlyTheBytesThere) {
    const FaceValues own = SampleRaceValues(7);
    Bytes plugin = BuildPlugin({RaceRecord("Nord", own)});
    // The FGTS data is the plugin's last 200 bytes; keep 7 of them.
    plugin.resize(plugin.size() - 200 + 7);
    WriteFileBytes(path, plugin);
    ASSERT_EQ(LoadRaceFaceValues(path, "Nord", values), RaceLookupResult::Loaded);

    // FGTS starts at value 80, and 7 bytes are one whole float and three bytes of the next. So 50
    // + 30 + 1 gives 81 complete values, 0 to 80.
    ExpectValues(values, own, 0, 81);
    // Value 81 takes its three lowest bytes from the file and keeps its highest.
    EXPECT_EQ(Bits(values[81]), (Bits(own[81]) & 0x00FFFFFFu) | (Bits(kEarlier) & 0xFF000000u));
    ExpectValues(values, Earlier(), 82, 48);
}

}  // namespace kestrova

namespace kestrova {

namespace {

Bytes ZeroText(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// A class of the game, which holds a name and a description as a race does.
Record ClassNamed(const std::string& name) {
    // A FULL followed by a DESC is also what the byte search looks for, so a class of the wanted
    // name would mislead it. The record's type tells the two apart.
    return Record{"CLAS", 0x00012345, {{"EDID", ZeroText("Class")}, {"FULL", ZeroText(name)}, {"DESC", ZeroText("")}}};
}

// A top group whose size runs past the end of the file.
Bytes GroupPastTheEnd(const std::string& label) {
    Bytes group = GroupOf(label, {});
    // Byte 7 is the highest of the group's 32-bit little-endian size, which starts at byte 4. The
    // empty group's 20 bytes become 0x7F000014, almost 2 GiB.
    group[7] = 0x7F;
    return group;
}

class NamedRaceLookupTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.Path("Races.esp");

    NamedRaceLookup Lookup(const Bytes& plugin, const std::string& name) {
        WriteFileBytes(path, plugin);
        return LoadNamedRace(path, name, Earlier());
    }
};

}  // namespace

// The race's own record, by its FULL, else its EDID, matched exactly: not a
// class or book of the same name, not a name that only ends with it, not the
// race after one without a face.
TEST_F(NamedRaceLookupTest, TakesTheValuesOfTheRaceRecordNamedExactly) {
    const FaceValues own = SampleRaceValues(2);
    Record editorIdOnly = RaceRecord("Other", own, 0x00000D64);
    DropSubrecord(editorIdOnly, "FULL");
    SubrecordOf(editorIdOnly, "EDID").data = ZeroText("Kestrova");
    Record namedOtherwise = RaceRecord("Named Otherwise", SampleRaceValues(3), 0x00000D65);
    SubrecordOf(namedOtherwise, "EDID").data = ZeroText("Kestrova");
    // The expected form ID goes with own, and the races that must not be taken hold other values,
    // so a wrong choice shows in both. In the third case the race known by its EDID comes before
    // one whose FULL is the name, and wins by its place in the file.
    const struct {
        const char* what;
        Bytes plugin;
        std::uint32_t formId;
    } cases[] = {
        {"a class of the name before the races",
         PluginOf({GroupBytes("CLAS", {ClassNamed("Kestrova")}),
                   GroupBytes("RACE", {RaceRecord("Other", SampleRaceValues(1), 0x00000D62),
                                       RaceRecord("Kestrova", own, 0x00000D63)})}),
         0x00000D63},
        {"a race whose name ends with the name",
         BuildPlugin(
             {RaceRecord("High Kestrova", SampleRaceValues(1), 0x00000D62), RaceRecord("Kestrova", own, 0x00000D63)}),
         0x00000D63},
        {"its EDID when it has no FULL, and not an EDID beside another FULL",
         BuildPlugin({namedOtherwise, editorIdOnly, RaceRecord("Kestrova", SampleRaceValues(4), 0x00000D63)}),
         0x00000D64},
        {"the first of two of the name",
         BuildPlugin(
             {RaceRecord("Kestrova", own, 0x00000D63), RaceRecord("Kestrova", SampleRaceValues(5), 0x00000D66)}),
         0x00000D63},
        {"a compressed record", BuildPlugin({[&] {
             Record compressed = RaceRecord("Kestrova", own, 0x00000D63);
             compressed.flags = kCompressedFlag;
             return compressed;
         }()}),
         0x00000D63},
    };
    for (const auto& c : cases) {
        const NamedRaceLookup lookup = Lookup(c.plugin, "Kestrova");
        ASSERT_EQ(lookup.result, RaceLookupResult::Loaded) << c.what << ": " << lookup.problem;
        ExpectValues(lookup.raceValues, own, 0, kFaceValueCount);
        EXPECT_EQ(lookup.formId, c.formId) << c.what;
        EXPECT_FALSE(lookup.byBytes) << c.what;
    }
    // Named otherwise than typed: not there, whatever the bytes hold.
    for (const char* name : {"High", "kestrova", "Kestrova ", "Named", "KestrovaRace"}) {
        const NamedRaceLookup lookup = Lookup(BuildPlugin({RaceRecord("High Kestrova", own)}), name);
        EXPECT_EQ(lookup.result, RaceLookupResult::RaceNotFound) << name;
        ExpectValues(lookup.raceValues, Earlier(), 0, kFaceValueCount);
    }
}

// The record named must hold its own three face subrecords, of their sizes;
// the next race's are never taken instead.
TEST_F(NamedRaceLookupTest, ARaceRecordWithoutItsFaceIsRefusedSayingWhy) {
    const struct {
        const char* what;
        std::function<void(Record&)> change;
        const char* says;
    } cases[] = {
        {"no face subrecords", [](Record& race) { race = RaceRecordWithoutFace("Kestrova", 0x00000D63); },
         "the race record 0x00000D63 has no FGGS subrecord"},
        {"no FGGA", [](Record& race) { DropSubrecord(race, "FGGA"); },
         "the race record 0x00000D63 has no FGGA subrecord"},
        {"an FGGS of 199 bytes", [](Record& race) { SubrecordOf(race, "FGGS").data.resize(199); },
         "the race record 0x00000D63 has its FGGS subrecord of 199 bytes, not 200"},
        {"an FGTS of 204 bytes", [](Record& race) { SubrecordOf(race, "FGTS").data.resize(204); },
         "the race record 0x00000D63 has its FGTS subrecord of 204 bytes, not 200"},
    };
    for (const auto& c : cases) {
        Record race = RaceRecord("Kestrova", SampleRaceValues(1), 0x00000D63);
        c.change(race);
        // The race after it is complete. A lookup that ran on past the record, as the byte search
        // does, would return Loaded with that race's values.
        const NamedRaceLookup lookup = Lookup(BuildPlugin({race, RaceRecord("Next", SampleRaceValues(2))}), "Kestrova");
        EXPECT_EQ(lookup.result, RaceLookupResult::RaceRefused) << c.what;
        EXPECT_EQ(lookup.problem, c.says) << c.what;
        ExpectValues(lookup.raceValues, Earlier(), 0, kFaceValueCount);
    }
}

// Breaks inside the races' group, before the race: a race record among them
// may be the one named. Outside it, before the races: the records cannot be
// read, and the byte search stands in, its values as it leaves them.
TEST_F(NamedRaceLookupTest, ABrokenRacesGroupIsRefusedAndOnlyAnUnreadablePluginIsSearchedByBytes) {
    const FaceValues own = SampleRaceValues(2);
    Bytes racesPastTheEnd = PluginOf({GroupPastTheEnd("RACE")});
    AppendBytes(racesPastTheEnd, RecordBytes(RaceRecord("Kestrova", own)));
    Record unreadable = RaceRecord("Before", SampleRaceValues(1), 0x00000D62);
    // An XXXX subrecord carries the 32-bit size of the subrecord after it, so its data must be 4
    // bytes long. The refusal names this record, 0x00000D62, and not the race asked for.
    SubrecordOf(unreadable, "DESC").tag = "XXXX";  // of 17 bytes, not 4
    const struct {
        const char* what;
        Bytes plugin;
        const char* says;
    } refused[] = {
        {"the races' group runs past the end", racesPastTheEnd, "a group runs to offset"},
        {"a race record before it breaks its subrecords", BuildPlugin({unreadable, RaceRecord("Kestrova", own)}),
         "the race record 0x00000D62, at byte "},
    };
    for (const auto& c : refused) {
        const NamedRaceLookup lookup = Lookup(c.plugin, "Kestrova");
        EXPECT_EQ(lookup.result, RaceLookupResult::RaceRefused) << c.what;
        EXPECT_NE(lookup.problem.find(c.says), std::string::npos) << c.what << ": " << lookup.problem;
        EXPECT_FALSE(lookup.byBytes) << c.what;
    }

    // The CELL group claims to run past the end of the file, so the records cannot be followed to
    // the RACE group behind it, though that group is whole.
    Bytes unreadablePlugin = PluginOf({GroupPastTheEnd("CELL")});
    AppendBytes(unreadablePlugin, GroupBytes("RACE", {RaceRecord("Kestrova", own)}));
    const NamedRaceLookup bytes = Lookup(unreadablePlugin, "Kestrova");
    ASSERT_EQ(bytes.result, RaceLookupResult::Loaded);
    EXPECT_TRUE(bytes.byBytes);
    EXPECT_FALSE(bytes.formId);
    EXPECT_NE(bytes.problem.find("the plugin breaks its layout at offset "), std::string::npos) << bytes.problem;
    // Lookup has left the plugin at path, so the same search can be run on it directly and the two
    // results compared. own is checked as well, since two equal wrong answers would pass the first
    // comparison.
    FaceValues searched = Earlier();
    ASSERT_EQ(LoadRaceFaceValues(path, "Kestrova", searched), RaceLookupResult::Loaded);
    ExpectValues(bytes.raceValues, searched, 0, kFaceValueCount);
    ExpectValues(bytes.raceValues, own, 0, kFaceValueCount);

    const NamedRaceLookup absent = Lookup(unreadablePlugin, "Nord");
    EXPECT_EQ(absent.result, RaceLookupResult::RaceNotFound);
    EXPECT_TRUE(absent.byBytes);
    ExpectValues(absent.raceValues, Earlier(), 0, kFaceValueCount);
}

// A file that does not begin with a header record "TES4" that fits in it.
TEST_F(NamedRaceLookupTest, AFileThatIsNoPluginIsSaidToBeNone) {
    Bytes headerTooLong = BuildPlugin({RaceRecord("Kestrova", SampleRaceValues(1))});
    // Sets the highest byte of the header record's size, which then claims at least 0x10000000
    // bytes, or 256 MiB.
    headerTooLong[7] = 0x10;
    // The save game also starts with "TES4". Read as a record header, its next four bytes, "SAVE",
    // are the size 0x45564153, over 1 GiB in a file of 22 bytes.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"an empty file", {}},
        {"a save game",
         Bytes{'T', 'E', 'S', '4', 'S', 'A', 'V', 'E', 'G', 'A', 'M', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a header longer than the file", headerTooLong},
        {"the races' group first", GroupBytes("RACE", {RaceRecord("Kestrova", SampleRaceValues(1))})},
        {"a face file", Bytes{'F', 'R', 'G', 'F', 'G', 'E', 'N', 'K', 'D', 'B', 'M', 'E',
                              'S', 'H', 'E', 'S', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
    };
    for (const auto& c : cases) {
        const NamedRaceLookup lookup = Lookup(c.file, "Kestrova");
        // Two of the files do hold a whole race of this name. They are refused all the same and
        // not searched by bytes.
        EXPECT_EQ(lookup.result, RaceLookupResult::NotAPlugin) << c.what;
        ExpectValues(lookup.raceValues, Earlier(), 0, kFaceValueCount);
    }
    EXPECT_EQ(LoadNamedRace(dir.Path("missing.esp"), "Kestrova", Earlier()).result, RaceLookupResult::FileNotOpened);
}

}  // namespace kestrova
