// The player's race in a conversion run as a user runs it: --race save takes
// the save game's own from the file that defines it; a face fitted to another
// race than the save's player's stops the run before anything is written,
// unless --any-race is given; and when either race is not known, nothing
// changes. The reports of these runs in JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "cli/ExitCode.h"
#include "core/races/BuiltInRaces.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/cli/JsonReading.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

const char kCustomRace[] = "Kestrova Highlander";
const char kPluginName[] = "Kestrova Races.esp";
// The player's load order: the custom races' plugin comes third.
const std::vector<std::string> kLoadOrder = {"Oblivion.esm", "Big City.esm", kPluginName};
constexpr std::uint32_t kHighlanderInSave = 0x02000D63;
constexpr std::uint32_t kArgonian = 0x00023FE9;
const char kMismatchEnd[] = ". Nothing was written; --any-race converts all the same.";

std::size_t BuiltInIndex(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
        if (name == kBuiltInRaces[i].name) return i;
    }
    throw std::invalid_argument("no built-in race " + name);
}

SaveGameImage SaveOfRace(std::uint32_t raceFormId, const std::vector<std::string>& plugins = kLoadOrder) {
    SaveGameSpec spec;
    spec.face = SampleRaceValues(9);
    spec.plugins = plugins;
    spec.raceFormId = raceFormId;
    return BuildSaveGame(spec);
}

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

using Snapshot = std::map<std::string, Bytes>;

class ConverterRaceTest : public testing::Test {
protected:
    ConverterRaceTest() {
        WriteFileBytes(face, BuildFaceGenFile(coefficients, Bytes{0xFF, 0xD8, 0x01, 0xFF, 0xD9}));
        master =
            WriteGameFolder(game, {{"Oblivion.esm", BuildMasterFile(MasterEdition::English)}, {kPluginName, plugin}});
        pluginPath = (fs::u8path(game) / "Data" / kPluginName).u8string();
    }

    ProgramRun Run(const std::vector<std::string>& arguments) const {
        return RunConverter(arguments, dir.Path("home"));
    }

    std::vector<std::string> Args(const std::vector<std::string>& race,
                                  const std::vector<std::string>& more = {}) const {
        std::vector<std::string> arguments = {"--face", face};
        arguments.insert(arguments.end(), race.begin(), race.end());
        arguments.insert(arguments.end(), {"--save", savePath});
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    std::vector<std::string> SaveRace(const std::vector<std::string>& more = {}) const {
        return Args({"--race", "save", "--game", game}, more);
    }
    std::vector<std::string> Custom(const std::vector<std::string>& more = {}) const {
        return Args({"--race", kCustomRace, "--plugin", pluginPath}, more);
    }

    Snapshot TakeSnapshot() const {
        Snapshot files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Root())) {
            if (entry.is_regular_file()) files[entry.path().u8string()] = ReadFileBytes(entry.path().u8string());
        }
        return files;
    }

    FaceValues Written(const FaceValues& race) const {
        return BlendedFace(SampleRaceValues(9), faceGenValues, race, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    }

    TempDir dir;
    const std::string face = dir.Path("face.fg");
    const std::string game = dir.Path("Oblivion");
    const std::string savePath = dir.Path("Save 12.ess");
    const FaceCoefficients coefficients = SampleCoefficients(3);
    const FaceValues faceGenValues = FaceGenValuesOf(coefficients);
    const FaceValues customValues = SampleRaceValues(5);
    // The plugin builds on the master file: its own races have 1 in the top byte.
    const Bytes plugin =
        PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Kestrova Lowlander", SampleRaceValues(4), OwnFormId(1, 0xD62)),
                                             RaceRecord(kCustomRace, customValues, OwnFormId(1, 0xD63))});
    std::string master;
    std::string pluginPath;
};

// ---- --race save -------------------------------------------------------------

// The real players' saves with the game's master file in its English and its
// German edition: each player's race by its form ID, named as the game's
// English edition names it.
class RealSaveRaceTest : public ConverterRaceTest, public testing::WithParamInterface<RealSave> {};

TEST_P(RealSaveRaceTest, TakesTheSavesOwnRaceFromTheMasterFile) {
    const RealSave& real = GetParam();
    const MasterEdition edition = std::string(real.folder).empty() ? MasterEdition::English : MasterEdition::German;
    WriteFileBytes(master, BuildMasterFile(edition));
    const std::string path = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(path);
    const std::vector<std::string> arguments = {"--face", face, "--race", "save", "--game", game, "--save", path};
    char id[11];
    std::snprintf(id, sizeof id, "0x%08X", real.raceFormId);
    const std::string raceLine =
        std::string("Race:       ") + real.race + ", the save game's own (" + id + "), found in " + master;

    const ProgramRun dryRun = Run(With(arguments, {"--dry-run"}));
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.out << dryRun.err;
    EXPECT_EQ(ReadFileBytes(path), original);
    const ProgramRun run = Run(arguments);

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const ProgramRun* each : {&dryRun, &run}) {
        const std::vector<std::string> lines = OutputLines(each->out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), raceLine), lines.end()) << each->out;
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("Save race:  ") + real.race + " (" + id + ")"),
                  lines.end())
            << each->out;
        EXPECT_EQ(each->out.find("Race check:"), std::string::npos) << each->out;
    }
    const Bytes block = EncodeFaceBlock(Written(BuiltInRaceValues(BuiltInIndex(real.race))));
    Bytes expected = original;
    std::copy(block.begin(), block.end(), expected.begin() + static_cast<std::ptrdiff_t>(real.faceBlockOffset));
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveRaceTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

TEST_F(ConverterRaceTest, SaveRaceOfAPluginComesFromThatPluginInTheGamesDataFolder) {
    const SaveGameImage save = SaveOfRace(kHighlanderInSave);
    WriteFileBytes(savePath, save.bytes);

    const ProgramRun run = Run(SaveRace());

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\nRace:       Kestrova Highlander, the save game's own (0x02000D63), found in " +
                           pluginPath + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nSave race:  0x02000D63 of Kestrova Races.esp\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, Written(customValues)));
}

#ifndef _WIN32
// Without --game the plugin is looked for where the installed game is found.
TEST_F(ConverterRaceTest, SaveRaceOfAPluginComesFromTheGameInstalledThroughSteam) {
    const std::string steamGame = dir.Path("home") + "/.local/share/Steam/steamapps/common/Oblivion";
    WriteGameFolder(steamGame, {{"Oblivion.esm", BuildMasterFile(MasterEdition::English)}, {kPluginName, plugin}});
    const SaveGameImage save = SaveOfRace(kHighlanderInSave);
    WriteFileBytes(savePath, save.bytes);

    const ProgramRun run = Run(Args({"--race", "save"}));

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(", found in " + steamGame + "/Data/Kestrova Races.esp\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, Written(customValues)));
}
#endif

struct SaveRaceFailure {
    const char* name;
    std::uint32_t raceFormId;
    bool withPlugin;     // the plugin is in the game's Data folder
    bool pluginHasRace;  // and holds the save's race
    std::string says;    // after "kestrova-convert: "; {plugin}, {master}, {save} are paths
};

void PrintTo(const SaveRaceFailure& c, std::ostream* out) { *out << c.name; }

class SaveRaceFailureTest : public ConverterRaceTest, public testing::WithParamInterface<SaveRaceFailure> {};

TEST_P(SaveRaceFailureTest, IsARaceFailureNamingTheFileLookedForAndWritesNothing) {
    const SaveRaceFailure& c = GetParam();
    fs::remove(pluginPath);
    if (c.withPlugin) {
        WriteFileBytes(pluginPath, c.pluginHasRace ? plugin
                                                   : PluginWithMasters(
                                                         {"Oblivion.esm"},
                                                         {RaceRecord("Kestrova Lowlander", {}, OwnFormId(1, 0xD62))}));
    }
    WriteFileBytes(savePath, SaveOfRace(c.raceFormId).bytes);
    const Snapshot before = TakeSnapshot();

    const ProgramRun run = Run(SaveRace({"--texture", dir.Path("face.jpg")}));

    std::string says = c.says;
    for (const auto& [name, path] :
         {std::pair<std::string, std::string>{"{plugin}", pluginPath}, {"{master}", master}, {"{save}", savePath}}) {
        if (const std::size_t at = says.find(name); at != std::string::npos) says.replace(at, name.size(), path);
    }
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race)) << run.out << run.err;
    EXPECT_EQ(run.err, "kestrova-convert: " + says + "\n");
    EXPECT_EQ(TakeSnapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveRaceFailureTest,
    testing::Values(
        SaveRaceFailure{"PluginNotInTheDataFolder", kHighlanderInSave, false, false,
                        "{plugin}: Unable to open file. (the save game's race 0x02000D63 is to be found there)"},
        SaveRaceFailure{"PluginWithoutTheRace", kHighlanderInSave, true, false,
                        "{plugin}: The selected race is not found in this file! (the save game's race 0x02000D63 is "
                        "to be found there)"},
        SaveRaceFailure{"MasterWithoutTheRace", 0x00000D63, true, true,
                        "{master}: The selected race is not found in this file! (the save game's race 0x00000D63 is "
                        "to be found there)"},
        SaveRaceFailure{"RaceOfAPluginPastTheLoadOrder", 0x05000D63, true, true,
                        "{save}: The save game's race 0x05000D63 is of plugin 5 of its load order, but its plugin "
                        "list names 3 plugins."}),
    [](const testing::TestParamInfo<SaveRaceFailure>& info) { return std::string(info.param.name); });

TEST_F(ConverterRaceTest, SaveThatDoesNotTellItsRaceIsARaceFailure) {
    const SaveGameImage whole = SaveOfRace(kArgonian);
    WriteFileBytes(savePath, Bytes(whole.bytes.begin(),
                                   whole.bytes.begin() + static_cast<std::ptrdiff_t>(whole.formIdArrayOffset)));
    const Snapshot before = TakeSnapshot();

    const ProgramRun run = Run(SaveRace());

    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race)) << run.out << run.err;
    const std::string start = "kestrova-convert: " + savePath +
                              ": The save game does not tell its player's race: its structure is not readable: ";
    const std::string end = ". Name the race with --race NAME.\n";
    EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
    ASSERT_GE(run.err.size(), end.size());
    EXPECT_EQ(run.err.substr(run.err.size() - end.size()), end) << run.err;
    EXPECT_EQ(TakeSnapshot(), before);
}

// ---- Another race than the save's player's ----------------------------------

struct MismatchCase {
    const char* name;
    std::vector<std::string> race;  // the options naming it; {plugin}, {game} are paths
    std::uint32_t saveRaceFormId;
    std::vector<std::string> loadOrder;
    std::string differ;  // "the save game's player is ..., and the face is being fitted to ..."
    FaceValues Values(const FaceValues& custom) const {
        return race[1] == kCustomRace ? custom : BuiltInRaceValues(BuiltInIndex(race[1]));
    }
};

void PrintTo(const MismatchCase& c, std::ostream* out) { *out << c.name; }

class RaceMismatchTest : public ConverterRaceTest, public testing::WithParamInterface<MismatchCase> {
protected:
    std::vector<std::string> RaceOptions() const {
        std::vector<std::string> race = GetParam().race;
        for (std::string& option : race) {
            if (option == "{plugin}") option = pluginPath;
            if (option == "{game}") option = game;
        }
        return race;
    }
};

TEST_P(RaceMismatchTest, StopsBeforeWritingAnythingUnlessAnyRaceIsGiven) {
    const MismatchCase& c = GetParam();
    const SaveGameImage save = SaveOfRace(c.saveRaceFormId, c.loadOrder);
    WriteFileBytes(savePath, save.bytes);
    const Snapshot before = TakeSnapshot();
    const std::string refusal =
        "kestrova-convert: " + savePath + ": The face is made for another race: " + c.differ + kMismatchEnd + "\n";

    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, {"--dry-run"}, {"--texture", dir.Path("face.jpg"), "--rewrite-backup"}}) {
        const ProgramRun refused = Run(Args(RaceOptions(), more));
        EXPECT_EQ(refused.exitCode, static_cast<int>(ExitCode::RaceMismatch)) << refused.out << refused.err;
        EXPECT_EQ(refused.err, refusal);
        EXPECT_EQ(TakeSnapshot(), before);
    }

    const ProgramRun converted = Run(Args(RaceOptions(), {"--any-race"}));

    ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;
    EXPECT_NE(converted.out.find("\nRace check: " + c.differ + "; going on all the same (--any-race)\n"),
              std::string::npos)
        << converted.out;
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, Written(c.Values(customValues))));
    EXPECT_EQ(ReadFileBytes(savePath + ".kstrv_bak"), save.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Races, RaceMismatchTest,
    testing::Values(
        MismatchCase{
            "BuiltInRaceForAPlayerOfAnother",
            {"--race", "Nord", "--game", "{game}"},
            kArgonian,
            kLoadOrder,
            "the save game's player is Argonian (0x00023FE9), and the face is being fitted to Nord (0x000224FD)"},
        MismatchCase{"BuiltInRaceForAPlayerOfAPluginsRace",
                     {"--race", "Imperial", "--game", "{game}"},
                     kHighlanderInSave,
                     kLoadOrder,
                     "the save game's player is 0x02000D63 of Kestrova Races.esp, and the face is being fitted to "
                     "Imperial (0x00000907)"},
        MismatchCase{"CustomRaceForAPlayerOfABuiltInRace",
                     {"--race", kCustomRace, "--plugin", "{plugin}"},
                     kArgonian,
                     kLoadOrder,
                     "the save game's player is Argonian (0x00023FE9), and the face is being fitted to Kestrova "
                     "Highlander (0x01000D63 of Kestrova Races.esp)"},
        // The plugin's race has the same number, but the save's player's is another plugin's.
        MismatchCase{
            "CustomRaceOfTheSameNumberInAnotherPlugin",
            {"--race", kCustomRace, "--plugin", "{plugin}"},
            0x01000D63,
            {"Oblivion.esm", "Other Races.esp", kPluginName},
            "the save game's player is 0x01000D63 of Other Races.esp, and the face is being fitted to Kestrova "
            "Highlander (0x01000D63 of Kestrova Races.esp)"}),
    [](const testing::TestParamInfo<MismatchCase>& info) { return std::string(info.param.name); });

// The save's plugin list names the plugin as the game's Data folder spells it,
// here in capitals; Windows finds a file so named in any case.
TEST_F(ConverterRaceTest, CustomRaceOfTheSavesPlayerConvertsUnasked) {
    const SaveGameImage save = SaveOfRace(kHighlanderInSave, {"Oblivion.esm", "Big City.esm", "KESTROVA RACES.ESP"});
    WriteFileBytes(savePath, save.bytes);

    const ProgramRun run = Run(Custom());

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Race check:"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, Written(customValues)));
}

// Either race unknown: a save whose structure is not readable, whose face is
// found by the player's name alone (--by-name); a custom race of a plugin whose records
// cannot be read, whose name the byte search finds first outside a race record.
TEST_F(ConverterRaceTest, WhenEitherRaceIsNotKnownNothingIsAskedAndNothingChanges) {
    const SaveGameImage whole = SaveOfRace(kArgonian);
    SaveGameImage cut = whole;
    cut.bytes.resize(whole.formIdArrayOffset);
    WriteFileBytes(savePath, cut.bytes);
    const ProgramRun unknownSave = Run(Args({"--race", "Nord", "--game", game}, {"--json", "--by-name"}));
    ASSERT_EQ(unknownSave.exitCode, 0) << unknownSave.out << unknownSave.err;
    const Json report = ParseJson(unknownSave.out);
    EXPECT_TRUE(report["saveRace"].IsNull());
    EXPECT_EQ(report["raceCheck"].Text(), "unknown");
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(cut, Written(BuiltInRaceValues(BuiltInIndex("Nord")))));

    Bytes booked = RecordBytes(PluginHeaderRecord({"Oblivion.esm"}));
    const Bytes text = {'.', '.', '.', 0};
    AppendBytes(
        booked,
        GroupBytes("BOOK", {Record{"BOOK",
                                   OwnFormId(1, 0xA01),
                                   {{"FULL", Bytes(kCustomRace, kCustomRace + sizeof kCustomRace)}, {"DESC", text}}}}));
    Bytes brokenGroup = GroupOf("CELL", {});
    brokenGroup[4] = 0xFF;  // runs past the end of the file
    AppendBytes(booked, brokenGroup);
    AppendBytes(booked, GroupBytes("RACE", {RaceRecord(kCustomRace, customValues, OwnFormId(1, 0xD63))}));
    WriteFileBytes(pluginPath, booked);
    WriteFileBytes(savePath, whole.bytes);
    const ProgramRun unknownRace = Run(Custom());
    ASSERT_EQ(unknownRace.exitCode, 0) << unknownRace.out << unknownRace.err;
    EXPECT_EQ(unknownRace.out.find("Race check:"), std::string::npos) << unknownRace.out;
    EXPECT_NE(unknownRace.out.find("\nRace:       Kestrova Highlander, found in " + pluginPath +
                                   " by searching its bytes for the name, as the plugin's records cannot be read: "),
              std::string::npos)
        << unknownRace.out;
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(whole, Written(customValues)));
}

// ---- The reports in JSON ------------------------------------------------------

TEST_F(ConverterRaceTest, ReportsOfADryRunAndAConversionAreJson) {
    const std::string path = CopyOfRealSave(dir, KherosSave());
    const std::vector<std::string> arguments = {"--face", face, "--race", "save",      "--game",           game,
                                                "--save", path, "--json", "--texture", dir.Path("picture")};

    const ProgramRun dryRun = Run(With(arguments, {"--dry-run"}));
    const ProgramRun run = Run(arguments);

    for (const ProgramRun* each : {&dryRun, &run}) {
        ASSERT_EQ(each->exitCode, 0) << each->out << each->err;
        EXPECT_EQ(each->err, "");
        ASSERT_EQ(OutputLines(each->out).size(), 1u) << each->out;
        const Json report = ParseJson(each->out);
        const bool dry = each == &dryRun;
        EXPECT_EQ(report["dryRun"].boolean, dry);
        EXPECT_EQ(report["faceFile"]["path"].Text(), face);
        EXPECT_EQ(report["faceFile"]["textureBytes"].Integer(), 5);
        EXPECT_EQ(report["race"]["name"].Text(), "Argonian");
        EXPECT_EQ(report["race"]["foundIn"].Text(), master);
        EXPECT_EQ(report["race"]["formId"].Text(), "0x00023FE9");
        EXPECT_TRUE(report["race"]["fromSave"].boolean);
        EXPECT_EQ(report["shape"].Text(), "facegen");
        EXPECT_EQ(report["tone"].Text(), "facegen");
        EXPECT_EQ(report["saveGame"].Text(), path);
        EXPECT_EQ(report["player"]["name"].Text(), "Kheros");
        EXPECT_EQ(report["player"]["level"].Integer(), 16);
        EXPECT_EQ(report["player"]["location"].Text(), "Bruma Fighters Guild");
        EXPECT_EQ(report["saveRace"]["name"].Text(), "Argonian");
        EXPECT_TRUE(report["structure"]["readable"].boolean);
        EXPECT_EQ(report["faceBlockOffset"].Integer(), 145940);
        EXPECT_EQ(report["raceCheck"].Text(), "same");
        EXPECT_EQ(report["texture"]["path"].Text(), dir.Path("picture") + ".jpg");
        EXPECT_EQ(report["texture"]["written"].boolean, !dry);
        EXPECT_EQ(report["backup"]["made"].boolean, !dry);
        EXPECT_EQ(report["exitCode"].Integer(), 0);
        EXPECT_EQ(report["message"].Text(), dry ? "Dry run: everything is in order; nothing was written."
                                                : "Converted: the face is written into the save game.");
        EXPECT_FALSE(report.Has("file"));
    }
    EXPECT_EQ(ParseJson(run.out)["backup"]["path"].Text(), path + ".kstrv_bak");
}

TEST_F(ConverterRaceTest, FailureInJsonNamesItsFileExitCodeAndMessageAndKeepsItsLine) {
    WriteFileBytes(savePath, SaveOfRace(kArgonian).bytes);
    const Snapshot before = TakeSnapshot();

    const ProgramRun refused = Run(Custom({"--json"}));
    const ProgramRun usage = Run(Custom({"--json", "--tone", "pale"}));

    EXPECT_EQ(refused.exitCode, static_cast<int>(ExitCode::RaceMismatch));
    const std::string message =
        "The face is made for another race: the save game's player is Argonian "
        "(0x00023FE9), and the face is being fitted to Kestrova Highlander (0x01000D63 of "
        "Kestrova Races.esp)" +
        std::string(kMismatchEnd);
    EXPECT_EQ(refused.err, "kestrova-convert: " + savePath + ": " + message + "\n");
    const Json report = ParseJson(refused.out);
    EXPECT_EQ(report["raceCheck"].Text(), "different");
    EXPECT_EQ(report["file"].Text(), savePath);
    EXPECT_EQ(report["exitCode"].Integer(), static_cast<int>(ExitCode::RaceMismatch));
    EXPECT_EQ(report["message"].Text(), message);
    EXPECT_FALSE(report.Has("backup"));
    // A command line that makes no command gets its line alone.
    EXPECT_EQ(usage.exitCode, static_cast<int>(ExitCode::Usage));
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(TakeSnapshot(), before);
}

// ---- Plugins that break, and plugin names that are paths -----------------------

// The plugin, its custom race changed, or its bytes after the header changed.
Bytes PluginWithHighlander(const FaceValues& values, const std::function<void(Record&)>& change) {
    Record highlander = RaceRecord(kCustomRace, values, OwnFormId(1, 0xD63));
    change(highlander);
    return PluginWithMasters({"Oblivion.esm"},
                             {RaceRecord("Kestrova Lowlander", SampleRaceValues(4), OwnFormId(1, 0xD62)), highlander});
}

// A top group whose size runs past the end of the file.
Bytes GroupPastTheEnd(const std::string& label) {
    Bytes group = GroupOf(label, {});
    group[7] = 0x7F;
    return group;
}

// What --race save refuses, --plugin refuses too, each with its reason; the
// save is not touched either way.
TEST_F(ConverterRaceTest, ARaceRecordThatCannotBeReadIsRefusedByPluginAsBySave) {
    const std::size_t header = RecordBytes(PluginHeaderRecord({"Oblivion.esm"})).size();
    Bytes racesPastTheEnd = RecordBytes(PluginHeaderRecord({"Oblivion.esm"}));
    AppendBytes(racesPastTheEnd, GroupPastTheEnd("RACE"));
    AppendBytes(racesPastTheEnd, RecordBytes(RaceRecord(kCustomRace, customValues, OwnFormId(1, 0xD63))));
    Bytes recordPastItsGroup = PluginWithHighlander(customValues, [](Record&) {});
    AppendBytes(recordPastItsGroup, GroupBytes("NPC_", {}));
    const std::size_t lowlander = header + 20;
    recordPastItsGroup[lowlander + 5] = 0x10;  // the first race record's size, by 4096
    const struct {
        const char* what;
        Bytes plugin;
        std::string says;
    } cases[] = {
        {"an FGGS of 199 bytes",
         PluginWithHighlander(customValues, [](Record& race) { SubrecordOf(race, "FGGS").data.resize(199); }),
         "the race record 0x01000D63 has its FGGS subrecord of 199 bytes, not 200"},
        {"no FGTS", PluginWithHighlander(customValues, [](Record& race) { DropSubrecord(race, "FGTS"); }),
         "the race record 0x01000D63 has no FGTS subrecord"},
        {"no face subrecords",
         PluginWithHighlander(customValues,
                              [](Record& race) { race = RaceRecordWithoutFace(kCustomRace, OwnFormId(1, 0xD63)); }),
         "the race record 0x01000D63 has no FGGS subrecord"},
        {"the races' group past the end of the file", racesPastTheEnd,
         "the plugin breaks its layout at offset " + std::to_string(header) + ": a group runs to offset "},
        {"a race record past its group's end", recordPastItsGroup, ": a record runs to offset "},
        {"a subrecord past its record's data",
         PluginWithHighlander(customValues,
                              [](Record& race) {
                                  race.subrecords.push_back({"XXXX", Bytes{0xFF, 0xFF, 0, 0}});
                                  race.subrecords.push_back({"ICON", Bytes(4, 'i')});
                              }),
         "subrecord ICON claims 65535 bytes, more than the record's data holds after it"},
    };
    WriteFileBytes(savePath, SaveOfRace(kHighlanderInSave).bytes);
    const Snapshot before = TakeSnapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(pluginPath, c.plugin);
        const ProgramRun byPlugin = Run(Custom());
        const ProgramRun bySave = Run(SaveRace());
        EXPECT_EQ(byPlugin.exitCode, static_cast<int>(ExitCode::Race)) << byPlugin.out;
        EXPECT_EQ(byPlugin.err.rfind("kestrova-convert: " + pluginPath +
                                         ": The selected race's record cannot be read from this file! (race '" +
                                         kCustomRace + "'; ",
                                     0),
                  0u)
            << byPlugin.err;
        EXPECT_NE(byPlugin.err.find(c.says), std::string::npos) << byPlugin.err;
        EXPECT_EQ(bySave.exitCode, static_cast<int>(ExitCode::Race)) << bySave.out;
        EXPECT_EQ(bySave.err.rfind("kestrova-convert: " + pluginPath +
                                       ": The selected race's record cannot be read from this file! (the save "
                                       "game's race 0x02000D63; ",
                                   0),
                  0u)
            << bySave.err;
        EXPECT_NE(bySave.err.find(c.says), std::string::npos) << bySave.err;
    }
    WriteFileBytes(pluginPath, plugin);
    EXPECT_EQ(TakeSnapshot(), before);
}

TEST_F(ConverterRaceTest, AFileThatIsNoPluginIsSaidToBeNone) {
    WriteFileBytes(savePath, SaveOfRace(kHighlanderInSave).bytes);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"an empty file", {}},
        {"a save game", SaveOfRace(kHighlanderInSave).bytes},
        {"a face file", BuildFaceGenFile(coefficients, {})},
    };
    for (const auto& c : cases) {
        WriteFileBytes(pluginPath, c.file);
        const Snapshot before = TakeSnapshot();
        const ProgramRun run = Run(Custom({"--json"}));
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race)) << c.what;
        EXPECT_EQ(run.err, "kestrova-convert: " + pluginPath + ": This is not a plugin file\n") << c.what;
        EXPECT_EQ(ParseJson(run.out)["message"].Text(), "This is not a plugin file") << c.what;
        EXPECT_EQ(TakeSnapshot(), before) << c.what;
    }
}

// A group before the races that claims more than the file holds: the records
// cannot be read, so the race is found as the byte search finds it, and the
// report says so. Its record then goes untold: the race check cannot tell.
TEST_F(ConverterRaceTest, APluginWhoseRecordsCannotBeReadIsSearchedByItsBytesAndTheReportSaysSo) {
    Bytes unreadable = RecordBytes(PluginHeaderRecord({"Oblivion.esm"}));
    const std::size_t broken = unreadable.size();
    AppendBytes(unreadable, GroupPastTheEnd("CELL"));
    AppendBytes(unreadable, GroupBytes("RACE", {RaceRecord(kCustomRace, customValues, OwnFormId(1, 0xD63))}));
    WriteFileBytes(pluginPath, unreadable);
    const SaveGameImage save = SaveOfRace(kArgonian);
    WriteFileBytes(savePath, save.bytes);

    const ProgramRun dryRun = Run(Custom({"--dry-run"}));
    const ProgramRun run = Run(Custom({"--json"}));

    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.err;
    const std::string problem = "the plugin breaks its layout at offset " + std::to_string(broken) +
                                ": a group runs to offset " + std::to_string(broken + 0x7F000014u) +
                                ", past the end at offset " + std::to_string(unreadable.size()) + " of what holds it";
    EXPECT_NE(dryRun.out.find(
                  "\nRace:       Kestrova Highlander, found in " + pluginPath +
                  " by searching its bytes for the name, as the plugin's records cannot be read: " + problem + "\n"),
              std::string::npos)
        << dryRun.out;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json report = ParseJson(run.out);
    EXPECT_EQ(report["race"]["foundBy"].Text(), "bytes");
    EXPECT_EQ(report["race"]["recordsUnreadable"].Text(), problem);
    EXPECT_TRUE(report["race"]["formId"].IsNull());
    EXPECT_EQ(report["raceCheck"].Text(), "unknown");
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, Written(customValues)));

    // A plugin read by its records says nothing of the kind.
    WriteFileBytes(pluginPath, plugin);
    WriteFileBytes(savePath, SaveOfRace(kHighlanderInSave).bytes);
    const Json readable = ParseJson(Run(Custom({"--json", "--dry-run"})).out);
    EXPECT_EQ(readable["race"]["foundBy"].Text(), "name");
    EXPECT_FALSE(readable["race"].Has("recordsUnreadable"));
}

// The save names its plugins; a name that is a path, or holds a control
// character, is refused before anything is opened, and shown escaped. The
// files that the paths would reach hold the race.
TEST_F(ConverterRaceTest, ASavesPluginNameThatIsNoFileNameIsRefusedShownEscaped) {
    WriteFileBytes(dir.Path("Oblivion/outside.esp"), plugin);
    const struct {
        std::string name;
        std::string shown;
        const char* why;
    } cases[] = {
        {"../outside.esp", "../outside.esp", "it holds a folder separator"},
        {"../../../../etc/passwd", "../../../../etc/passwd", "it holds a folder separator"},
        {std::string("Kestrova Races.esp\0.txt", 23), "Kestrova Races.esp\\x00.txt", "it holds a control character"},
        {"Kestrova\x1B[2J.esp", "Kestrova\\x1b[2J.esp", "it holds a control character"},
        {"C:Kestrova Races.esp", "C:Kestrova Races.esp", "it holds a colon, which names a drive or a stream"},
    };
    for (const auto& c : cases) {
        WriteFileBytes(savePath, SaveOfRace(kHighlanderInSave, {"Oblivion.esm", "Big City.esm", c.name}).bytes);
        const Snapshot before = TakeSnapshot();
        const ProgramRun run = Run(SaveRace());
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race)) << c.shown << run.out;
        EXPECT_EQ(run.err, "kestrova-convert: " + savePath + ": The save game's plugin list names \"" + c.shown +
                               "\" as the file of its race 0x02000D63, which is no file name of the Data folder: " +
                               c.why + ". Nothing was read from it; name the race with --race NAME.\n");
        EXPECT_EQ(TakeSnapshot(), before) << c.shown;
    }
}

TEST_F(ConverterRaceTest, ASavesPluginIsFoundInTheDataFolderInAnyLetterCase) {
    const SaveGameImage save = SaveOfRace(kHighlanderInSave, {"Oblivion.esm", "Big City.esm", "KESTROVA RACES.ESP"});
    WriteFileBytes(savePath, save.bytes);
    const ProgramRun run = Run(SaveRace());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\nRace:       Kestrova Highlander, the save game's own (0x02000D63), found in " +
                           pluginPath + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, Written(customValues)));
}

// A race that the game made while playing is of no plugin.
TEST_F(ConverterRaceTest, ARaceMadeInTheSaveIsSaidToBeSo) {
    WriteFileBytes(savePath, SaveOfRace(0xFF000123).bytes);
    const ProgramRun run = Run(SaveRace());
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race));
    EXPECT_EQ(run.err, "kestrova-convert: " + savePath +
                           ": The save game's race 0xFF000123 is a form made in this save, which no plugin defines. "
                           "Name the race with --race NAME.\n");
    const ProgramRun info = Run({"--info", savePath});
    EXPECT_NE(info.out.find("\nRace:       0xFF000123, a form made in this save\n"), std::string::npos) << info.out;
}

}  // namespace

}  // namespace kestrova
