// kestrova-convert --info, run as a user runs it: what each save game holds,
// as text and as JSON, read without writing anything.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/ExitCode.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/cli/JsonReading.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/Utf8Text.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

// What the file's name and the notes on Kheros's save tell, apart from the
// save's own header: the German edition names a save "Save N - player -
// location, Level L, Playing Time hh.mm.ss.ess".
struct Told {
    std::uint32_t number;
    std::string playTime;  // as the converter writes it: hours, minutes, seconds
};

Told TellFromName(const RealSave& save) {
    const std::string name = save.fileName;
    if (name == "Save325Kheros.ess") return {325, "50:18:58"};  // 181,138,128 ms played
    const std::size_t time = name.find("Playing Time ") + 13;
    const int hours = std::stoi(name.substr(time, 2));
    return {static_cast<std::uint32_t>(std::stoul(name.substr(5))),
            std::to_string(hours) + ":" + name.substr(time + 3, 2) + ":" + name.substr(time + 6, 2)};
}

std::string RaceText(const RealSave& save) {
    char id[11];
    std::snprintf(id, sizeof id, "0x%08X", save.raceFormId);
    return std::string(save.race) + " (" + id + ")";
}

// The names of a JSON list of plugins as the text line gives them.
std::string NamesOf(const Json& plugins) {
    std::string names;
    for (const Json& name : plugins.elements) names += (names.empty() ? "" : ", ") + name.Text();
    return names;
}

class SaveInfoTest : public testing::Test {
protected:
    ProgramRun Run(const std::vector<std::string>& arguments) const {
        return RunConverter(arguments, dir.Path("home"));
    }

    std::map<std::string, Bytes> Files() const {
        std::map<std::string, Bytes> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Root())) {
            if (entry.is_regular_file()) files[entry.path().string()] = ReadFileBytes(entry.path().string());
        }
        return files;
    }

    TempDir dir;
};

TEST_F(SaveInfoTest, RealSaveGamesTellTheirPlayerRaceAndStructureAndAreLeftAsTheyWere) {
    std::vector<std::string> arguments = {"--info"};
    for (const RealSave& real : RealSaves()) arguments.push_back(CopyOfRealSave(dir, real));
    const auto before = Files();

    const ProgramRun text = Run(arguments);
    arguments.push_back("--json");
    const ProgramRun json = Run(arguments);

    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(IsValidUtf8(text.out));
    const std::vector<std::string> lines = OutputLines(text.out);
    ASSERT_EQ(lines.size(), RealSaves().size() * 10 - 1) << text.out;
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const Json saves = ParseJson(json.out);
    ASSERT_EQ(saves.elements.size(), RealSaves().size()) << json.out;
    for (std::size_t i = 0; i < RealSaves().size(); ++i) {
        const RealSave& real = RealSaves()[i];
        SCOPED_TRACE(real.name);
        const Told told = TellFromName(real);
        const std::vector<std::string> block(lines.begin() + static_cast<std::ptrdiff_t>(i * 10),
                                             lines.begin() + static_cast<std::ptrdiff_t>(i * 10 + 9));
        const std::vector<std::string> expected = {
            "Save game:  " + arguments[i + 1],
            std::string("Player:     ") + real.player + ", level " + std::to_string(real.level) + ", in " +
                real.location,
            "Number:     " + std::to_string(told.number),
            "Play time:  " + told.playTime,
            block[4],  // the time of the save, which nothing else tells; the generated saves check it
            "Race:       " + RaceText(real),
            "Plugins:    " + std::to_string(real.pluginCount) + ": " + NamesOf(saves[i]["plugins"]),
            "Structure:  readable",
            "Face block: at offset " + std::to_string(real.faceBlockOffset) + " (520 bytes)"};
        EXPECT_EQ(block, expected);
        EXPECT_EQ(block[4].substr(0, 12), "Saved:      ");
        if (i + 1 < RealSaves().size()) EXPECT_EQ(lines[i * 10 + 9], "");

        const Json& save = saves[i];
        EXPECT_EQ(save["saveGame"].Text(), arguments[i + 1]);
        EXPECT_EQ(save["player"].Text(), real.player);
        EXPECT_EQ(save["level"].Integer(), real.level);
        EXPECT_EQ(save["location"].Text(), real.location);
        EXPECT_EQ(save["saveNumber"].Integer(), told.number);
        EXPECT_EQ(save["playTime"].Text(), told.playTime);
        EXPECT_EQ("Saved:      " + save["saved"].Text(), block[4].substr(0, 22) + "T" + block[4].substr(23));
        EXPECT_EQ(save["race"]["formId"].Text(), RaceText(real).substr(RaceText(real).size() - 11, 10));
        EXPECT_EQ(save["race"]["name"].Text(), real.race);
        EXPECT_EQ(save["race"]["plugin"].Text(), "Oblivion.esm");
        // The load order begins with the game's master file.
        ASSERT_EQ(save["plugins"].elements.size(), real.pluginCount);
        EXPECT_EQ(save["plugins"][0].Text(), "Oblivion.esm");
        for (const Json& plugin : save["plugins"].elements) {
            const std::string ending = plugin.Text().substr(plugin.Text().size() - 4);
            EXPECT_TRUE(ending == ".esm" || ending == ".esp" || ending == ".ESM" || ending == ".ESP") << plugin.Text();
        }
        EXPECT_TRUE(save["structureReadable"].boolean);
        EXPECT_TRUE(save["structureProblem"].IsNull());
        EXPECT_EQ(save["faceBlockOffset"].Integer(), static_cast<std::int64_t>(real.faceBlockOffset));
    }
    EXPECT_EQ(Files(), before);
}

// The header's texts hold every kind of byte the game's code page has: quotes,
// backslashes, control characters, a letter beyond ASCII and a byte that the
// code page does not define. Shown, they are valid UTF-8; in JSON, escaped.
TEST_F(SaveInfoTest, EveryFieldOfAGeneratedSaveAndTextsOfEveryKindOfByte) {
#ifdef _WIN32
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    SaveGameSpec spec;
    spec.playerName = "Kes\"trova\\ \x01Tern\x1F\t\x81";
    spec.location = "Caf\xE9 \"Zum L\xF6wen\"";
    spec.playerLevel = 37;
    spec.saveNumber = 4242;
    spec.gameTicks = 3600u * 1000u * 123 + 4 * 60000 + 5678;  // 123 h 4 min 5 s, and 678 ms
    spec.saveTime = SaveGameTime{2007, 11, 4, 29, 7, 8, 9, 999};
    spec.plugins = {"Oblivion.esm", "Caf\xE9 City.esm", "Kestrova Races.esp"};
    spec.raceFormId = 0x02000D63;
    const std::string path = dir.Path("Save 12.ess");
    WriteFileBytes(path, BuildSaveGame(spec).bytes);
    const std::size_t faceBlock = BuildSaveGame(spec).faceBlockOffset;
    // Shown on a line, the control characters are written out; in JSON, escaped.
    const std::string shownPlayer = "Kes\"trova\\ \\x01Tern\\x1f\\t\ufffd";
    const std::string player = "Kes\"trova\\ \u0001Tern\u001F\t\ufffd";
    const std::string location = "Caf\u00e9 \"Zum L\u00f6wen\"";

    const ProgramRun text = Run({"--info", path});
    const ProgramRun json = Run({"--json", "--info", path});

    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(IsValidUtf8(text.out));
    EXPECT_EQ(
        OutputLines(text.out),
        (std::vector<std::string>{
            "Save game:  " + path, "Player:     " + shownPlayer + ", level 37, in " + location, "Number:     4242",
            "Play time:  123:04:05", "Saved:      2007-11-29 07:08:09", "Race:       0x02000D63 of Kestrova Races.esp",
            "Plugins:    3: Oblivion.esm, Caf\u00e9 City.esm, Kestrova Races.esp", "Structure:  readable",
            "Face block: at offset " + std::to_string(faceBlock) + " (520 bytes)"}));

    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find(R"("player":"Kes\"trova\\ \u0001Tern\u001F\u0009)"
                            "\xEF\xBF\xBD\","),
              std::string::npos)
        << json.out;
    const Json save = ParseJson(json.out)[0];
    EXPECT_EQ(save.Keys(), (std::vector<std::string>{"saveGame", "player", "level", "location", "saveNumber",
                                                     "playTime", "playTimeMilliseconds", "saved", "race", "plugins",
                                                     "structureReadable", "structureProblem", "faceBlockOffset"}));
    EXPECT_EQ(save["player"].Text(), player);
    EXPECT_EQ(save["location"].Text(), location);
    EXPECT_EQ(save["level"].Integer(), 37);
    EXPECT_EQ(save["saveNumber"].Integer(), 4242);
    EXPECT_EQ(save["playTime"].Text(), "123:04:05");
    EXPECT_EQ(save["playTimeMilliseconds"].Integer(), spec.gameTicks);
    EXPECT_EQ(save["saved"].Text(), "2007-11-29T07:08:09");
    EXPECT_EQ(save["race"]["formId"].Text(), "0x02000D63");
    EXPECT_TRUE(save["race"]["name"].IsNull());
    EXPECT_EQ(save["race"]["plugin"].Text(), "Kestrova Races.esp");
    const std::vector<std::string> plugins = {"Oblivion.esm", "Caf\u00e9 City.esm", "Kestrova Races.esp"};
    ASSERT_EQ(save["plugins"].elements.size(), plugins.size());
    for (std::size_t i = 0; i < plugins.size(); ++i) EXPECT_EQ(save["plugins"][i].Text(), plugins[i]);
    EXPECT_EQ(save["faceBlockOffset"].Integer(), static_cast<std::int64_t>(faceBlock));
}

#ifndef _WIN32
// A second opinion on the JSON, from Python's own reader.
TEST_F(SaveInfoTest, PythonReadsTheJsonToo) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    SaveGameSpec spec;
    spec.playerName = "Kes\"trova\\ \x01Tern\x1F\x81";
    WriteFileBytes(dir.Path("one.ess"), BuildSaveGame(spec).bytes);
    const ProgramRun json =
        Run({"--info", dir.Path("one.ess"), CopyOfRealSave(dir, KherosSave()), dir.Path("none.ess"), "--json"});
    EXPECT_EQ(json.exitCode, static_cast<int>(ExitCode::SaveGame));
    std::ofstream(dir.Path("out.json"), std::ios::binary) << json.out;
    const ProgramRun python = RunProgram(
        "/usr/bin/python3", {"-c",
                             "import json, sys\n"
                             "saves = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                             "print(len(saves), saves[0]['player'] == 'Kes\"trova\\\\ \\x01Tern\\x1f\\ufffd', "
                             "saves[1]['race']['name'], saves[2]['exitCode'])",
                             dir.Path("out.json")});
    EXPECT_EQ(python.exitCode, 0) << python.err;
    EXPECT_EQ(python.out, "3 True Argonian 5\n");
}
#endif

// Save games that cannot be told: each gets its line on standard error, and
// an object with its exit code and message in JSON; the others are told all
// the same, and the exit code is the first failure's.
TEST_F(SaveInfoTest, SavesThatCannotBeToldAreNamedAndTheOthersTold) {
    Bytes notSave;
    AppendText(notSave, "TES4SAVEGAMF and more");
    WriteFileBytes(dir.Path("notsave.ess"), notSave);
    Bytes headerOnly = BuildSaveGameHeader("Kestrova Tern", 14);
    headerOnly.insert(headerOnly.end(), 900, 0xEE);
    WriteFileBytes(dir.Path("damaged.ess"), headerOnly);
    WriteFileBytes(dir.Path("good.ess"), BuildSaveGame().bytes);
    const std::vector<std::string> saves = {dir.Path("missing.ess"), dir.Path("good.ess"), dir.Path("notsave.ess"),
                                            dir.Path("damaged.ess")};
    std::vector<std::string> arguments = {"--info"};
    arguments.insert(arguments.end(), saves.begin(), saves.end());
    const auto before = Files();

    const ProgramRun text = Run(arguments);
    arguments.push_back("--json");
    const ProgramRun json = Run(arguments);

    const std::string errors = "kestrova-convert: " + saves[0] + ": Unable to open file.\n" +
                               "kestrova-convert: " + saves[2] + ": This is not an Oblivion save file.\n" +
                               "kestrova-convert: " + saves[3] +
                               ": This is an Oblivion save file, but its header is not readable.\n";
    EXPECT_EQ(text.exitCode, static_cast<int>(ExitCode::SaveGame));
    EXPECT_EQ(text.err, errors);
    const std::vector<std::string> lines = OutputLines(text.out);
    ASSERT_EQ(lines.size(), 9u) << text.out;
    EXPECT_EQ(lines[0], "Save game:  " + saves[1]);
    EXPECT_EQ(lines[1], "Player:     Kestrova Tern, level 12, in Weynon Priory");

    EXPECT_EQ(json.exitCode, static_cast<int>(ExitCode::SaveGame));
    EXPECT_EQ(json.err, errors);
    const Json told = ParseJson(json.out);
    ASSERT_EQ(told.elements.size(), 4u);
    const std::vector<std::pair<std::size_t, std::string>> failed = {
        {0, "Unable to open file."},
        {2, "This is not an Oblivion save file."},
        {3, "This is an Oblivion save file, but its header is not readable."}};
    for (const auto& [index, message] : failed) {
        EXPECT_EQ(told[index].Keys(), (std::vector<std::string>{"saveGame", "exitCode", "message"}));
        EXPECT_EQ(told[index]["saveGame"].Text(), saves[index]);
        EXPECT_EQ(told[index]["exitCode"].Integer(), static_cast<int>(ExitCode::SaveGame));
        EXPECT_EQ(told[index]["message"].Text(), message);
    }
    EXPECT_EQ(told[1]["player"].Text(), "Kestrova Tern");
    EXPECT_EQ(Files(), before);
}

// A save game cut short after its change records: its header is told, its
// structure is not readable, so neither its plugins nor its race are known,
// and the face block is where the player's name alone leads, as a conversion
// would find it.
TEST_F(SaveInfoTest, SaveWhoseStructureIsNotReadableTellsItsHeaderAndWhatIsNotKnown) {
    const SaveGameImage whole = BuildSaveGame();
    const Bytes cut(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(whole.formIdArrayOffset));
    WriteFileBytes(dir.Path("cut.ess"), cut);

    const ProgramRun text = Run({"--info", dir.Path("cut.ess")});
    const ProgramRun json = Run({"--info", dir.Path("cut.ess"), "--json"});

    EXPECT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = OutputLines(text.out);
    ASSERT_EQ(lines.size(), 9u) << text.out;
    EXPECT_EQ(lines[1], "Player:     Kestrova Tern, level 12, in Weynon Priory");
    EXPECT_EQ(lines[5].rfind("Race:       not known: its structure is not readable: ", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6], "Plugins:    not known");
    EXPECT_EQ(lines[7].rfind("Structure:  not readable: ", 0), 0u) << lines[7];
    EXPECT_EQ(lines[8], "Face block: at offset " + std::to_string(whole.faceBlockOffset) +
                            " (520 bytes), found by the player's name alone");

    const Json save = ParseJson(json.out)[0];
    EXPECT_TRUE(save["race"].IsNull());
    EXPECT_TRUE(save["plugins"].IsNull());
    EXPECT_FALSE(save["structureReadable"].boolean);
    EXPECT_EQ("Structure:  not readable: " + save["structureProblem"].Text(), lines[7]);
    EXPECT_EQ(save["faceBlockOffset"].Integer(), static_cast<std::int64_t>(whole.faceBlockOffset));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string says;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class InfoUsageTest : public SaveInfoTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(InfoUsageTest, IsAUsageErrorThatWritesNothing) {
    const ProgramRun run = Run(GetParam().arguments);
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Usage));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrova-convert: " + GetParam().says + " (see --help)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Usage, InfoUsageTest,
    testing::Values(UsageCase{"InfoWithoutSaveGames", {"--info", "--json"}, "--info needs the save games to describe"},
                    UsageCase{"InfoWithAConversionsOption",
                              {"--info", "a.ess", "--face", "f.fg"},
                              "--info takes save games and --json, not --face"},
                    UsageCase{"InfoWithAConversionsFlag",
                              {"--dry-run", "--info", "a.ess"},
                              "--info takes save games and --json, not --dry-run"},
                    UsageCase{"SaveGameWithoutInfo",
                              {"--face", "f.fg", "--race", "Nord", "--save", "s.ess", "t.ess"},
                              "unknown option 't.ess'"},
                    UsageCase{"SaveRaceFromAPlugin",
                              {"--face", "f.fg", "--race", "save", "--plugin", "p.esp", "--save", "s.ess"},
                              "--race save takes the save game's own race, from the plugin that defines it; --plugin "
                              "names a custom race's"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
