// Whether the race a face is fitted to is the save game's player's: by form
// ID for the built-in races, by the low 24 bits and the defining file's name
// for the races of plugins.
#include "core/races/RaceMatch.h"

#include <gtest/gtest.h>

#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// A form ID's top byte is an index into this list: 0x03000D62 is number 0x000D62 of Kestrova.esp,
// the fourth name. Changing the order changes what the cases below mean.
const std::vector<std::string> kLoadOrder = {"Oblivion.esm", "Big City.esm", "Other.esp", "Kestrova.esp"};

SaveRace InSave(std::uint32_t formId, std::vector<std::string> plugins = kLoadOrder) {
    return SaveRace{formId, std::move(plugins)};
}

ChosenRace BuiltIn(std::uint32_t formId) { return ChosenRace{formId, "", {}}; }

// A plugin's form IDs index its own masters, and the index one past them is the plugin itself.
// With the one default master, 0x01000D62 is the plugin's own race; with two it would belong to
// the second master.
ChosenRace OfPlugin(std::uint32_t formId, const std::string& file,
                    std::vector<std::string> masters = {"Oblivion.esm"}) {
    return ChosenRace{formId, file, std::move(masters)};
}

struct MatchCase {
    const char* name;
    // Empty when the save's race is not known, as chosen is when the chosen one is not. Either
    // gives Unknown rather than Different.
    std::optional<SaveRace> save;
    std::optional<ChosenRace> chosen;
    RaceMatch expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in MatchCase's namespace.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class RaceMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(RaceMatchTest, TellsTheSameRaceFromAnother) {
    EXPECT_EQ(MatchRaces(GetParam().save, GetParam().chosen), GetParam().expected);
}

// Each plugin race comes down to a defining file and a 24-bit number. The save's 0x03000D62 and
// the plugin's 0x01000D62 both come to 0x000D62 of Kestrova.esp, hence Same. Unknown is for a side
// that cannot be placed: index 7 in a list of four, index 2 where one master leaves 1 as the last,
// or a file that the save does not list. The names become test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Races, RaceMatchTest,
    testing::Values(
        MatchCase{"BuiltInOfTheSameFormId", InSave(0x00023FE9), BuiltIn(0x00023FE9), RaceMatch::Same},
        MatchCase{"BuiltInOfAnotherFormId", InSave(0x00023FE9), BuiltIn(0x00000907), RaceMatch::Different},
        MatchCase{"BuiltInChosenForARaceOfAPlugin", InSave(0x03000D62), BuiltIn(0x00000D62), RaceMatch::Different},
        MatchCase{"PluginsOwnRaceAtItsPlaceInTheLoadOrder", InSave(0x03000D62), OfPlugin(0x01000D62, "Kestrova.esp"),
                  RaceMatch::Same},
        MatchCase{"FileNamesInAnotherLetterCase", InSave(0x03000D62), OfPlugin(0x01000D62, "kestrova.ESP"),
                  RaceMatch::Same},
        MatchCase{"SameNumberInAnotherPlugin", InSave(0x02000D62), OfPlugin(0x01000D62, "Kestrova.esp"),
                  RaceMatch::Different},
        MatchCase{"AnotherNumberInTheSamePlugin", InSave(0x03000D63), OfPlugin(0x01000D62, "Kestrova.esp"),
                  RaceMatch::Different},
        MatchCase{"PluginWithTwoMastersHasItsOwnRacesAtIndexTwo", InSave(0x03000D62),
                  OfPlugin(0x02000D62, "Kestrova.esp", {"Oblivion.esm", "Big City.esm"}), RaceMatch::Same},
        MatchCase{"RaceOfAMasterChangedByThePlugin", InSave(0x01000800),
                  OfPlugin(0x01000800, "Kestrova.esp", {"Oblivion.esm", "Big City.esm"}), RaceMatch::Same},
        MatchCase{"BuiltInRaceChangedByThePlugin", InSave(0x00000907), OfPlugin(0x00000907, "Kestrova.esp"),
                  RaceMatch::Same},
        MatchCase{"BuiltInRaceChangedByThePluginIsNotAnother", InSave(0x00023FE9), OfPlugin(0x00000907, "Kestrova.esp"),
                  RaceMatch::Different},
        MatchCase{"SaveRaceOfAPluginPastTheSavesList", InSave(0x07000D62), OfPlugin(0x01000D62, "Kestrova.esp"),
                  RaceMatch::Unknown},
        MatchCase{"ChosenRacePastThePluginsOwnIndex", InSave(0x03000D62), OfPlugin(0x02000D62, "Kestrova.esp"),
                  RaceMatch::Unknown},
        MatchCase{"ChosenPluginNotInTheSavesList", InSave(0x00023FE9), OfPlugin(0x01000D62, "Elsewhere.esp"),
                  RaceMatch::Unknown},
        MatchCase{"ChosenRaceOfAMasterNotInTheSavesList", InSave(0x00023FE9),
                  OfPlugin(0x01000800, "Kestrova.esp", {"Oblivion.esm", "Far Town.esm"}), RaceMatch::Unknown},
        MatchCase{"SaveRaceUnknown", std::nullopt, BuiltIn(0x00023FE9), RaceMatch::Unknown},
        MatchCase{"ChosenRaceUnknown", InSave(0x00023FE9), std::nullopt, RaceMatch::Unknown}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

SaveGameReading ReadingOf(const Bytes& bytes) {
    // Declared before file, so it is destroyed after it, when the save is already closed. The
    // reading is used after this function returns and so must not need the file.
    TempDir dir;
    WriteFileBytes(dir.Path("save.ess"), bytes);
    CMyFile file;
    // Throws because ASSERT_TRUE works only in functions that return void.
    if (!file.Open(dir.Path("save.ess"), CMyFile::Mode::Read)) throw std::runtime_error("cannot open the save");
    return ReadSaveGame(file);
}

TEST(SaveRaceTest, RealSaveGamesGiveTheirPlayersBuiltInRaceOfTheMasterFile) {
    for (const RealSave& real : RealSaves()) {
        SCOPED_TRACE(real.name);
        const std::optional<SaveRace> race = SaveRaceOf(ReadingOf(ReadFileBytes(RealSavePath(real))));
        ASSERT_TRUE(race);
        EXPECT_EQ(race->formId, real.raceFormId);
        EXPECT_EQ(race->plugins.size(), real.pluginCount);
        EXPECT_EQ(DefiningPlugin(*race), std::optional<std::string>("Oblivion.esm"));
    }
}

TEST(SaveRaceTest, PluginNamesAreReadFromTheGamesCodePage) {
    SaveGameSpec spec;
    // Bytes of Windows-1252, where 0xE9 is é and 0xDF is ß. The literal is split after \xDF
    // because a hex escape takes in the hex digits that follow it, and the e would become part of
    // it.
    spec.plugins = {"Oblivion.esm",
                    "Caf\xE9 Stra\xDF"
                    "e.esp"};
    spec.raceFormId = 0x01000D62;
    const std::optional<SaveRace> race = SaveRaceOf(ReadingOf(BuildSaveGame(spec).bytes));
    ASSERT_TRUE(race);
    EXPECT_EQ(race->formId, 0x01000D62u);
    EXPECT_EQ(DefiningPlugin(*race), std::optional<std::string>("Caf\u00e9 Stra\u00dfe.esp"));
}

TEST(SaveRaceTest, SaveWithoutAReadableStructureTellsNoRaceAndWhy) {
    Bytes bytes = BuildSaveGameHeader("Kestrova Tern", 14);
    bytes.insert(bytes.end(), 900, 0xEE);
    const SaveGameReading reading = ReadingOf(bytes);
    EXPECT_FALSE(SaveRaceOf(reading));
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with these words. The reason after them is left open.
    EXPECT_EQ(WhySaveRaceIsUnknown(reading).rfind("its structure is not readable: ", 0), 0u)
        << WhySaveRaceIsUnknown(reading);
}

}  // namespace

}  // namespace kestrova

namespace kestrova {

// Every ASCII letter, 'A' and 'Z' among them, in either case; the characters
// beside them ('@', '[', '`', '{') and letters beyond ASCII as they are.
TEST(SameFileNameTest, FoldsTheAsciiLettersAloneAsWindowsDoes) {
    // '@' and '`', '[' and '{', and the second bytes of the two accented letters differ by 0x20,
    // just as 'A' and 'a' do. A fold that set this bit in every byte would take them for equal.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.ESP", "abcdefghijklmnopqrstuvwxyz.esp", true},
        {"Alpha Zone.esp", "aLPHA zONE.ESP", true},
        {"DLCShiveringIsles.esp", "dlcshiveringisles.esp", true},
        {"@[.esp", "`{.esp", false},
        {"\xC3\x89lan.esp", "\xC3\xA9lan.esp", false},  // "Élan", "élan" in UTF-8
        {"Kestrova.esp", "Kestrova.esp ", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameFileName(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
    // The race match compares so: the save's "ALPHA.ESP" is the plugin chosen as "alpha.esp".
    EXPECT_EQ(MatchRaces(SaveRace{0x01000D62, {"Oblivion.esm", "ALPHA.ESP"}},
                         ChosenRace{0x01000D62, "alpha.esp", {"Oblivion.esm"}}),
              RaceMatch::Same);
}

}  // namespace kestrova
