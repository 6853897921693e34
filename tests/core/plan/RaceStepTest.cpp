/*
 * Checks how a chosen race is looked up and written into a conversion plan. Each table case gets
 * its own folder with an English master file, a German one and a plugin, and its enums pick which
 * of them PlanRace is told about. The plan is filled with marker values first, to tell a race that
 * was set from a failure that has to leave the plan alone. A separate test writes a save game,
 * reads it back and hands over its race, then calls again on the same plan without a race, which
 * must not change the values.
 */
#include "core/plan/RaceStep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/savegame/SaveGameReader.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Places of the two races in the built-in race values, not form IDs.
constexpr std::size_t kArgonian = 0;
constexpr std::size_t kImperial = 5;
const char kHighlander[] = "Kestrova Highlander";

enum class Master { English, German, None };

// The German edition's master file, in a folder of its own, named with the
// system's separator.
const std::string kGermanMaster = std::string("german") + kFolderSeparator + "Oblivion.esm";
// Missing names a path where no file is written; None gives no path at all.
enum class Plugin { None, Highlands, Missing };

// One choice with the result it should have. For an outcome other than Planned the fields below
// the outcome aren't compared and stay empty.
struct RaceCase {
    const char* name;
    RaceChoice::Kind kind;
    std::string raceName;
    Master master;
    Plugin plugin;
    RaceStepOutcome outcome;
    // When planned: the name it goes by, its values, and how it was found.
    const char* plannedName;
    FaceValues values;
    bool byFormId;
    const char* description;  // with the identity's form ID; for a custom race, its start
    // The file the race as the game knows it is of: empty for a built-in race,
    // which every save names as the master file holds it.
    const char* identityFile;
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

class RaceStepTest : public testing::TestWithParam<RaceCase> {
protected:
    // Runs for every case, so each starts from fresh files whichever it uses. The German folder
    // has to exist before its master file can be written into it.
    RaceStepTest() {
        WriteFileBytes(dir.Path("Oblivion.esm"), BuildMasterFile(MasterEdition::English));
        std::filesystem::create_directory(dir.Path("german"));
        WriteFileBytes(dir.Path(kGermanMaster), BuildMasterFile(MasterEdition::German));
        WriteFileBytes(dir.Path("Highlands.esp"), BuildPlugin({RaceRecord(kHighlander, SampleRaceValues(3))}));
    }

    // Gives a path or, for no master file, an empty path with the reason, which PlanRace has to
    // pass on as its problem.
    MasterLocation MasterOf(Master master) const {
        switch (master) {
        case Master::English:
            return {dir.Path("Oblivion.esm"), {}};
        case Master::German:
            return {dir.Path(kGermanMaster), {}};
        case Master::None:
            break;
        }
        return {{}, "no game is installed here"};
    }
    std::string PluginOf(Plugin plugin) const {
        switch (plugin) {
        case Plugin::Highlands:
            return dir.Path("Highlands.esp");
        case Plugin::Missing:
            return dir.Path("Missing.esp");
        case Plugin::None:
            break;
        }
        return {};
    }

    TempDir dir;
};

}  // namespace

TEST_P(RaceStepTest, FindsTheChosenRaceAndSetsThePlansRaceOnlyWhenFound) {
    const RaceCase& c = GetParam();
    ConversionPlan plan;
    // Marks the plan as already holding a race, so a failed lookup that overwrote its values or
    // name would show.
    plan.raceValues.fill(7.5f);
    plan.raceName = "earlier";
    const RaceChoice choice{c.kind, c.raceName, PluginOf(c.plugin)};
    const RaceStep step = PlanRace(plan, choice, MasterOf(c.master));

    ASSERT_EQ(step.outcome, c.outcome) << step.problem;
    if (c.outcome != RaceStepOutcome::Planned) {
        FaceValues earlier;
        earlier.fill(7.5f);
        EXPECT_EQ(plan.raceValues, earlier);
        EXPECT_EQ(plan.raceName, "earlier");
        EXPECT_FALSE(plan.raceIdentity);
        if (c.outcome == RaceStepOutcome::NoMasterFile) EXPECT_EQ(step.problem, "no game is installed here");
        return;
    }
    EXPECT_EQ(step.name, c.plannedName);
    EXPECT_EQ(step.byFormId, c.byFormId);
    // rfind at position 0 tests for a prefix: a custom race's expected text stops at 0x, as the
    // case doesn't fix the digits of its form ID.
    EXPECT_EQ(step.description.rfind(c.description, 0), 0u) << step.description;
    EXPECT_EQ(plan.raceValues, c.values);
    EXPECT_EQ(plan.raceName, c.plannedName);
    EXPECT_EQ(plan.raceFilePath, c.plugin == Plugin::None ? MasterOf(c.master).path : PluginOf(c.plugin));
    ASSERT_TRUE(plan.raceIdentity);
    EXPECT_EQ(plan.raceIdentity->pluginFileName, c.identityFile);
    EXPECT_FALSE(plan.raceFromSave);
}

using Kind = RaceChoice::Kind;
using Outcome = RaceStepOutcome;

// The German master shows the order of lookup: Imperial isn't found there by name, so form ID
// 0x00000907 finds it, byFormId is true and the plan keeps the name Imperial. Kaiserlicher is
// found by name, but as a MasterNamed choice and not as a BuiltIn one. Letter case is ignored for
// built-in races and counts for custom ones. A name of 255 characters is one over the limit of
// 254.
INSTANTIATE_TEST_SUITE_P(
    Choices, RaceStepTest,
    testing::Values(
        RaceCase{"ABuiltInRaceInAnyLetterCase", Kind::BuiltIn, "iMPERIAL", Master::English, Plugin::None,
                 Outcome::Planned, "Imperial", BuiltInRaceValues(kImperial), false, "Imperial (0x00000907)", ""},
        RaceCase{"ABuiltInRaceByItsFormIdInATranslatedMaster", Kind::BuiltIn, "Imperial", Master::German,
                 Plugin::None, Outcome::Planned, "Imperial", BuiltInRaceValues(kImperial), true,
                 "Imperial (0x00000907)", ""},
        RaceCase{"ATranslatedNameOfTheMasterFile", Kind::MasterNamed, "Kaiserlicher", Master::German, Plugin::None,
                 Outcome::Planned, "Kaiserlicher", BuiltInRaceValues(kImperial), false,
                 "Kaiserlicher (0x00000907 of Oblivion.esm)", "Oblivion.esm"},
        RaceCase{"ATranslatedNameIsNoBuiltInRacesName", Kind::BuiltIn, "Kaiserlicher", Master::German, Plugin::None,
                 Outcome::NotBuiltIn, "", {}, false, "", ""},
        RaceCase{"ABuiltInRaceWithoutTheGame", Kind::BuiltIn, "Imperial", Master::None, Plugin::None,
                 Outcome::NoMasterFile, "", {}, false, "", ""},
        RaceCase{"ACustomRaceFromItsRecord", Kind::Custom, kHighlander, Master::None, Plugin::Highlands,
                 Outcome::Planned, kHighlander, SampleRaceValues(3), false, "Kestrova Highlander (0x",
                 "Highlands.esp"},
        RaceCase{"ACustomRaceInAnotherLetterCase", Kind::Custom, "kestrova highlander", Master::None,
                 Plugin::Highlands, Outcome::RaceNotFound, "", {}, false, "", ""},
        RaceCase{"ACustomRaceOfAPluginThatDoesNotOpen", Kind::Custom, kHighlander, Master::None, Plugin::Missing,
                 Outcome::FileNotOpened, "", {}, false, "", ""},
        RaceCase{"ANameOfMoreThan254Characters", Kind::Custom, std::string(255, 'K'), Master::None,
                 Plugin::Highlands, Outcome::NameTooLong, "", {}, false, "", ""},
        RaceCase{"ANameOutsideTheGamesCodePage", Kind::Custom, "\u042e\u043b\u0438\u044f", Master::None,
                 Plugin::Highlands, Outcome::NotInCodePage, "", {}, false, "", ""}),
    [](const testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

// The save's own race comes from the reading of the save, and needs no match.
TEST(SaveOwnRaceStepTest, IsTheRaceTheSaveGivesItsPlayerFromTheMasterFile) {
    TempDir dir;
    const std::string master = dir.Path("Oblivion.esm");
    WriteFileBytes(master, BuildMasterFile(MasterEdition::English));
    SaveGameSpec spec;
    // The form ID of Argonian in the master file, from which the name and values expected below
    // follow.
    spec.raceFormId = 0x00023FE9;
    const std::string savePath = dir.Path("save.ess");
    WriteFileBytes(savePath, BuildSaveGame(spec).bytes);
    CMyFile save;
    ASSERT_TRUE(save.Open(savePath, CMyFile::Mode::Read));
    const SaveGameReading reading = ReadSaveGame(save);

    ConversionPlan plan;
    // The last argument carries the save's race and, beside it, the reason for when there is none;
    // the table's cases go without it.
    const RaceStep step = PlanRace(plan, {Kind::SaveOwn, {}, {}}, {master, {}},
                                   {SaveRaceOf(reading), WhySaveRaceIsUnknown(reading)});
    ASSERT_EQ(step.outcome, Outcome::Planned) << step.problem;
    EXPECT_EQ(step.name, "Argonian");
    EXPECT_EQ(step.description, "Argonian (0x00023FE9)");
    EXPECT_EQ(plan.raceValues, BuiltInRaceValues(kArgonian));
    EXPECT_EQ(plan.raceFilePath, master);
    EXPECT_TRUE(plan.raceFromSave);

    // Reuses the plan with Argonian in it: without a race the given reason becomes the problem,
    // and the values set before have to survive.
    const RaceStep unknown = PlanRace(plan, {Kind::SaveOwn, {}, {}}, {master, {}}, {std::nullopt, "it is damaged"});
    EXPECT_EQ(unknown.outcome, Outcome::SaveRaceUnknown);
    EXPECT_EQ(unknown.problem, "it is damaged");
    EXPECT_EQ(plan.raceValues, BuiltInRaceValues(kArgonian)) << "the race planned before stays";
}

}  // namespace kestrova
