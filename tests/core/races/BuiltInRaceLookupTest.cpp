/*
 * Looks up the face values of the game's built-in races in master files built for each test.
 * LoadBuiltInRaceFaceValues seeks the name first and falls back on the form ID from the built-in
 * table, so an English name also works in a translated edition. The caller passes in the values it
 * already has, and gets them back unchanged when nothing is loaded. The result tells a race that
 * is absent from a record that is refused and a file that does not open.
 */
#include "core/races/BuiltInRaceLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/files/MyFile.h"
#include "core/races/BuiltInRaces.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// 7.5 in every place marks values no lookup has replaced, so a partly filled result shows up as
// well.
FaceValues Earlier() {
    FaceValues values;
    values.fill(7.5f);
    return values;
}

class BuiltInRaceLookupTest : public testing::Test {
protected:
    // Each call overwrites the master file, so one test can look in several editions in turn.
    BuiltInRaceLookup Lookup(const Bytes& master, const std::string& name) {
        WriteFileBytes(path, master);
        return LoadBuiltInRaceFaceValues(path, name, Earlier());
    }

    TempDir dir;
    std::string path = dir.Path("Oblivion.esm");
};

}  // namespace

TEST_F(BuiltInRaceLookupTest, TheRaceListMatchesTheGamesRacesAndFormIds) {
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"Argonian", 0x00023FE9}, {"Breton", 0x000224FC},   {"Dark Elf", 0x000191C1}, {"Dremora", 0x00038010},
        {"High Elf", 0x00019204}, {"Imperial", 0x00000907}, {"Khajiit", 0x000223C7},  {"Nord", 0x000224FD},
        {"Orc", 0x000191C0},      {"Redguard", 0x00000D43}, {"Wood Elf", 0x000223C8}};
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(std::size(kBuiltInRaces), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kBuiltInRaces[i].name, expected[i].first);
        EXPECT_EQ(kBuiltInRaces[i].formId, expected[i].second) << expected[i].first;
        // The addresses are compared: both searches have to give the table's own entry, not an
        // equal copy.
        EXPECT_EQ(FindBuiltInRace(expected[i].first), &kBuiltInRaces[i]);
        EXPECT_EQ(FindBuiltInRace(expected[i].second), &kBuiltInRaces[i]);
    }
    EXPECT_EQ(FindBuiltInRace("imperial"), nullptr);
    EXPECT_EQ(FindBuiltInRace("Kaiserlicher"), nullptr);
    // A plugin's race of the same number is not the master file's.
    EXPECT_EQ(FindBuiltInRace(std::uint32_t{0x01000907}), nullptr);
    EXPECT_EQ(FindBuiltInRace(std::uint32_t{0}), nullptr);
}

// The English edition's values for every built-in race, by its English name,
// whatever the edition calls it: by the name where it holds that name, else by
// the form ID.
TEST_F(BuiltInRaceLookupTest, ATranslatedMasterFileGivesEveryBuiltInRaceTheEnglishEditionsValues) {
    for (MasterEdition edition : {MasterEdition::English, MasterEdition::German, MasterEdition::Nameless}) {
        for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
            const std::string name = kBuiltInRaces[i].name;
            SCOPED_TRACE(name);
            const BuiltInRaceLookup english = Lookup(BuildMasterFile(MasterEdition::English), name);
            const BuiltInRaceLookup translated = Lookup(BuildMasterFile(edition), name);
            ASSERT_EQ(english.result, RaceLookupResult::Loaded);
            ASSERT_EQ(translated.result, RaceLookupResult::Loaded) << translated.problem;
            EXPECT_EQ(translated.raceValues, english.raceValues);
            // Compared with the fixture's values too, as two lookups that are wrong in the same
            // way would still equal each other.
            EXPECT_EQ(translated.raceValues, BuiltInRaceValues(i));
            if (edition == MasterEdition::Nameless) continue;  // an editor ID before DESC matches as a name
            // Index 5 is "Imperial", which the German edition calls "Kaiserlicher": the names
            // differ, so it is found by its form ID, 0x00000907.
            const bool sameName = EditionRaceNames(edition)[i] == name;
            EXPECT_EQ(translated.foundBy, sameName ? RaceFoundBy::Name : RaceFoundBy::FormId);
            if (!sameName) {
                EXPECT_EQ(translated.formId, kBuiltInRaces[i].formId);
            }
        }
    }
}

TEST_F(BuiltInRaceLookupTest, TheNameComesFirstAndItsRecordMustHoldTheFace) {
    // An English-named record under another form ID, and a record of the
    // Imperial's form ID named otherwise: the name wins.
    const FaceValues named = SampleRaceValues(60);
    const Record imperialByName = RaceRecord("Imperial", named, 0x00012345);
    // The German Imperial, with the matching form ID, stands first in the file, so a search that
    // took the first record to match either way would choose wrongly.
    const BuiltInRaceLookup lookup =
        Lookup(MasterFileOf({BuiltInRaceRecord(5, MasterEdition::German), imperialByName}), "Imperial");
    ASSERT_EQ(lookup.result, RaceLookupResult::Loaded) << lookup.problem;
    EXPECT_EQ(lookup.foundBy, RaceFoundBy::Name);
    EXPECT_EQ(lookup.formId, 0x00012345u);
    EXPECT_EQ(lookup.raceValues, named);

    // Without its FGTS the record named is refused, not passed for the form ID's.
    Record withoutFgts = imperialByName;
    DropSubrecord(withoutFgts, "FGTS");
    const BuiltInRaceLookup refused =
        Lookup(MasterFileOf({BuiltInRaceRecord(5, MasterEdition::German), withoutFgts}), "Imperial");
    // The German record still offers a whole face under the form ID; the refusal shows that there
    // is no falling back once a name has matched.
    EXPECT_EQ(refused.result, RaceLookupResult::RaceRefused);
    EXPECT_EQ(refused.problem, "the race record 0x00012345 has no FGTS subrecord");
    EXPECT_EQ(refused.raceValues, Earlier());
}

TEST_F(BuiltInRaceLookupTest, ANameThatIsNoBuiltInRacesIsSoughtByNameAlone) {
    const Bytes german = BuildMasterFile(MasterEdition::German);
    const BuiltInRaceLookup kaiserlicher = Lookup(german, "Kaiserlicher");
    EXPECT_EQ(kaiserlicher.result, RaceLookupResult::Loaded);
    EXPECT_EQ(kaiserlicher.raceValues, BuiltInRaceValues(5));
    // Another case, a space at the end, the front part and the back part of a name: matches must
    // be exact, and as none of these is in the built-in table there is no form ID to try.
    for (const char* name : {"imperial", "Imperial ", "Kaiser", "Elf"}) {
        const BuiltInRaceLookup lookup = Lookup(german, name);
        EXPECT_EQ(lookup.result, RaceLookupResult::RaceNotFound) << name;
        EXPECT_EQ(lookup.raceValues, Earlier()) << name;
        EXPECT_EQ(lookup.problem, "") << name;
    }
}

TEST_F(BuiltInRaceLookupTest, ARaceNotThereOrADamagedMasterFileLeavesTheValues) {
    std::vector<Record> withoutOrc;
    for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
        // Index 8 is the Orc. Its record is left out altogether, so neither the name nor the form
        // ID can match.
        if (i != 8) withoutOrc.push_back(BuiltInRaceRecord(i, MasterEdition::German));
    }
    const BuiltInRaceLookup missing = Lookup(MasterFileOf(withoutOrc), "Orc");
    EXPECT_EQ(missing.result, RaceLookupResult::RaceNotFound);
    EXPECT_EQ(missing.raceValues, Earlier());
    EXPECT_EQ(missing.problem, "");

    // Cut inside the races' group, before the Orc's record.
    Bytes damaged = BuildMasterFile(MasterEdition::German);
    const Bytes ork = {'O', 'r', 'k', 0};
    // Keeps just the bytes before the first "Ork" and its zero. The size in the group's header
    // still counts what was cut away, which breaks the layout.
    damaged.resize(static_cast<std::size_t>(std::search(damaged.begin(), damaged.end(), ork.begin(), ork.end()) -
                                            damaged.begin()));
    const BuiltInRaceLookup cut = Lookup(damaged, "Orc");
    EXPECT_EQ(cut.result, RaceLookupResult::RaceRefused);
    EXPECT_EQ(cut.raceValues, Earlier());
    EXPECT_NE(cut.problem.find("the plugin breaks its layout at offset "), std::string::npos) << cut.problem;
}

TEST_F(BuiltInRaceLookupTest, AMasterFileThatDoesNotOpenLeavesTheValues) {
    // Called directly, since Lookup would first create the file it reads.
    const BuiltInRaceLookup lookup = LoadBuiltInRaceFaceValues(dir.Path("missing.esm"), "Orc", Earlier());
    EXPECT_EQ(lookup.result, RaceLookupResult::FileNotOpened);
    EXPECT_EQ(lookup.raceValues, Earlier());
}

}  // namespace kestrova
