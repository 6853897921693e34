// No file that a run writes (the texture, the backup) may be a file it reads
// or the other one it writes, by the same name, another spelling or a link:
// the converter refuses before it writes anything, in one line, and every
// file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cli/ExitCode.h"
#include "tests/cli/JsonReading.h"
#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FolderSnapshot.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";
constexpr int kDeadline = 60;
const char kMasterFile[] = "game/Data/Oblivion.esm";

std::string Converter() { return OwnFolder() + KESTROVA_CONVERT_PATH; }

enum class Link { Hard, Symbolic };

class OutputNeverAnInputTest : public testing::Test {
protected:
    OutputNeverAnInputTest() {
        fs::create_directories(fs::u8path(dir.Path("game")) / "Data");
        WriteFileBytes(dir.Path("game/Data/Oblivion.esm"), BuildPlugin({RaceRecord("Imperial", SampleRaceValues(2))}));
        WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
        WriteSave("save.ess");
        WriteFace("face.fg");
    }

    void WriteFace(const std::string& name) const {
        WriteFileBytes(dir.Path(name), BuildFaceGenFile(SampleCoefficients(4), Bytes{0xFF, 0xD8, 0x01, 0xFF, 0xD9}));
    }
    void WriteSave(const std::string& name) const { WriteFileBytes(dir.Path(name), BuildSaveGame().bytes); }
    void MakeLink(Link link, const std::string& to, const std::string& name) const {
        if (link == Link::Hard) {
            fs::create_hard_link(fs::u8path(dir.Path(to)), fs::u8path(dir.Path(name)));
        } else {
            fs::create_symlink(fs::u8path(dir.Path(to)), fs::u8path(dir.Path(name)));
        }
    }

    // The converter on the fixture's files; an argument "{name}" is a path in the folder.
    ProgramRun Run(const std::vector<std::string>& pattern) const {
        std::vector<std::string> arguments;
        for (const std::string& argument : pattern) {
            const bool path = argument.size() > 2 && argument.front() == '{' && argument.back() == '}';
            arguments.push_back(path ? dir.Path(argument.substr(1, argument.size() - 2)) : argument);
        }
#ifdef _WIN32
        return RunProgram(Converter(), arguments, kDeadline);
#else
        arguments.insert(arguments.begin(), {"-u", "WINEPREFIX", "HOME=" + dir.Path("home"), Converter()});
        return RunProgram("/usr/bin/env", arguments, kDeadline);
#endif
    }

    // Runs the converter, expects the refusal and every file as it was.
    void ExpectRefused(const std::vector<std::string>& arguments, const std::string& output, const std::string& says) {
        const FolderSnapshot before = TakeFolderSnapshot(dir.Root());
        for (bool dryRun : {false, true}) {
            SCOPED_TRACE(dryRun ? "dry run" : "run");
            std::vector<std::string> run = arguments;
            if (dryRun) run.push_back("--dry-run");
            const ProgramRun result = Run(run);
            EXPECT_EQ(result.exitCode, static_cast<int>(ExitCode::Usage)) << result.out << result.err;
            EXPECT_EQ(result.err,
                      "kestrova-convert: " + dir.Path(output) + ": " + says + " Nothing has been written.\n");
            EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
        }
    }

    const std::vector<std::string> custom = {"--face",   "{face.fg}",   "--race", kRace,
                                             "--plugin", "{races.esp}", "--save", "{save.ess}"};
    std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) const {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    // The refusal's sentence; name is a file in the folder, or the master file as the converter names it.
    std::string Is(const std::string& role, const std::string& name, const std::string& output) const {
        const std::string other =
            name == kMasterFile ? (fs::u8path(dir.Path("game")) / "Data" / "Oblivion.esm").u8string() : dir.Path(name);
        return "This file is " + role + " " + other + "; the " + output + " would replace it.";
    }

    TempDir dir;
};

// The ".jpg" rule gives the texture's name: a save game or a face file named x.jpg is x's texture.
TEST_F(OutputNeverAnInputTest, ATextureNamedAsTheSaveGameOrTheFaceFileIsRefused) {
    WriteSave("x.jpg");
    ExpectRefused(
        {"--face", "{face.fg}", "--race", kRace, "--plugin", "{races.esp}", "--save", "{x.jpg}", "--texture", "{x}"},
        "x.jpg", Is("the save file", "x.jpg", "texture"));
    WriteFace("y.JPG");
    ExpectRefused({"--face", "{y.JPG}", "--race", kRace, "--plugin", "{races.esp}", "--save", "{save.ess}", "--texture",
                   "{y.JPG}"},
                  "y.JPG", Is("the FaceGen file", "y.JPG", "texture"));
}

struct LinkCase {
    const char* name;
    const char* to;  // the file the link leads to
    const char* role;
};

const LinkCase kTextureLinks[] = {
    {"SaveGame", "save.ess", "the save file"},
    {"FaceFile", "face.fg", "the FaceGen file"},
    {"Plugin", "races.esp", "the file the race is read from"},
};

TEST_F(OutputNeverAnInputTest, ATextureThatIsALinkToAnInputIsRefused) {
    std::vector<Link> links = {Link::Hard};
#ifndef _WIN32
    links.push_back(Link::Symbolic);
#endif
    for (Link link : links) {
        for (const LinkCase& c : kTextureLinks) {
            SCOPED_TRACE(std::string(c.name) + (link == Link::Hard ? " by a hard link" : " by a symbolic link"));
            MakeLink(link, c.to, "picture.jpg");
            ExpectRefused(With(custom, {"--texture", "{picture}"}), "picture.jpg", Is(c.role, c.to, "texture"));
            fs::remove(fs::u8path(dir.Path("picture.jpg")));
        }
    }
}

TEST_F(OutputNeverAnInputTest, ATextureThatIsTheGamesMasterFileIsRefused) {
    MakeLink(Link::Hard, kMasterFile, "picture.jpg");
    ExpectRefused({"--face", "{face.fg}", "--race", "Imperial", "--game", "{game}", "--save", "{save.ess}", "--texture",
                   "{picture.jpg}"},
                  "picture.jpg", Is("the file the race is read from", kMasterFile, "texture"));
}

// An earlier backup that the texture would replace: both are the run's outputs.
TEST_F(OutputNeverAnInputTest, ATextureThatIsTheBackupIsRefused) {
    WriteFileBytes(dir.Path("save.ess.kstrv_bak"), Bytes{1, 2, 3});
    MakeLink(Link::Hard, "save.ess.kstrv_bak", "picture.jpg");
    ExpectRefused(With(custom, {"--texture", "{picture.jpg}", "--rewrite-backup"}), "picture.jpg",
                  Is("the backup of the save file", "save.ess.kstrv_bak", "texture"));
}

TEST_F(OutputNeverAnInputTest, ABackupThatIsALinkToAnInputIsRefused) {
    std::vector<Link> links = {Link::Hard};
#ifndef _WIN32
    links.push_back(Link::Symbolic);
#endif
    for (Link link : links) {
        for (const LinkCase& c : kTextureLinks) {
            SCOPED_TRACE(std::string(c.name) + (link == Link::Hard ? " by a hard link" : " by a symbolic link"));
            MakeLink(link, c.to, "save.ess.kstrv_bak");
            for (const char* answer : {"--rewrite-backup", "--without-backup"}) {
                SCOPED_TRACE(answer);
                ExpectRefused(With(custom, {answer}), "save.ess.kstrv_bak",
                              Is(c.role, c.to, "backup of the save file"));
            }
            fs::remove(fs::u8path(dir.Path("save.ess.kstrv_bak")));
        }
    }
}

#ifndef _WIN32
// A link under the backup's name that leads to where the texture will be
// written: the texture would be made there, and the backup would then replace it.
TEST_F(OutputNeverAnInputTest, ABackupThatLeadsToTheTexturesFreeNameIsRefused) {
    fs::create_symlink("picture.jpg", dir.Path("save.ess.kstrv_bak"));
    ExpectRefused(With(custom, {"--texture", "{picture}"}), "picture.jpg",
                  Is("the backup of the save file", "save.ess.kstrv_bak", "texture"));
    EXPECT_FALSE(fs::exists(dir.Path("picture.jpg")));
}
#endif

// The game's own files, whether the run reads them or not: with --race save
// taking the race from a plugin, the master file and another plugin of the
// save's list are read by nobody, and still neither output may replace them.
class OutputNeverAGameFileTest : public OutputNeverAnInputTest {
protected:
    OutputNeverAGameFileTest() {
        WriteGameFolder(
            dir.Path("game"),
            {{"Oblivion.esm", BuildPlugin({RaceRecord("Imperial", SampleRaceValues(2))})},
             {"Big City.esm", PluginWithMasters({"Oblivion.esm"}, {})},
             {"Kestrova Races.esp",
              PluginWithMasters({"Oblivion.esm"}, {RaceRecord(kRace, SampleRaceValues(3), OwnFormId(1, 0xD63))})},
             {"Unlisted.esp", PluginWithMasters({"Oblivion.esm"}, {})}});
        SaveGameSpec spec;
        spec.plugins = {"Oblivion.esm", "Big City.esm", "Kestrova Races.esp"};
        spec.raceFormId = 0x02000D63;
        WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    }
    std::string DataFile(const std::string& name) const {
        return (fs::u8path(dir.Path("game")) / "Data" / name).u8string();
    }
    const std::vector<std::string> saveRace = {"--face", "{face.fg}", "--race", "save",
                                               "--game", "{game}",    "--save", "{save.ess}"};
};

const char* const kGameFiles[] = {"Oblivion.esm", "Big City.esm", "Unlisted.esp"};

TEST_F(OutputNeverAGameFileTest, ATextureThatIsALinkToAGameFileIsRefused) {
    std::vector<Link> links = {Link::Hard};
#ifndef _WIN32
    links.push_back(Link::Symbolic);
#endif
    for (Link link : links) {
        for (const char* name : kGameFiles) {
            SCOPED_TRACE(std::string(name) + (link == Link::Hard ? " by a hard link" : " by a symbolic link"));
            MakeLink(link, "game/Data/" + std::string(name), "t.jpg");
            ExpectRefused(With(saveRace, {"--texture", "{t.jpg}"}), "t.jpg",
                          "This file is the game's own file " + DataFile(name) + "; the texture would replace it.");
            fs::remove(fs::u8path(dir.Path("t.jpg")));
        }
    }
}

TEST_F(OutputNeverAGameFileTest, ABackupThatIsALinkToAGameFileIsRefused) {
    MakeLink(Link::Hard, "game/Data/Big City.esm", "save.ess.kstrv_bak");
    ExpectRefused(With(saveRace, {"--rewrite-backup"}), "save.ess.kstrv_bak",
                  "This file is the game's own file " + DataFile("Big City.esm") +
                      "; the backup of the save file would replace it.");
}

// With a custom race's plugin and no game found, the plugin's folder is the game's data folder.
TEST_F(OutputNeverAGameFileTest, WithoutAGameFolderThePluginsFolderIsTheDataFolder) {
    MakeLink(Link::Hard, "game/Data/Oblivion.esm", "t.jpg");
    ExpectRefused({"--face", "{face.fg}", "--race", kRace, "--plugin", DataFile("Kestrova Races.esp"), "--save",
                   "{save.ess}", "--texture", "{t.jpg}"},
                  "t.jpg",
                  "This file is the game's own file " + DataFile("Oblivion.esm") + "; the texture would replace it.");
}

// Away from the game's files the same run writes its texture.
TEST_F(OutputNeverAGameFileTest, ATextureOfItsOwnIsWritten) {
    const FolderSnapshot game = TakeFolderSnapshot(dir.Path("game"));
    const ProgramRun run = Run(With(saveRace, {"--texture", "{t.jpg}"}));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ReadFileBytes(dir.Path("t.jpg")), (Bytes{0xFF, 0xD8, 0x01, 0xFF, 0xD9}));
    EXPECT_EQ(TakeFolderSnapshot(dir.Path("game")), game);
}

// An existing texture file is replaced only with --replace: without it the
// run stops before anything is written, and with it the report says so.
TEST_F(OutputNeverAnInputTest, AnExistingTextureIsReplacedOnlyWithReplace) {
    WriteFileBytes(dir.Path("picture.jpg"), Bytes{1, 2, 3});
    ExpectRefused(With(custom, {"--texture", "{picture}"}), "picture.jpg",
                  "This file exists already; --replace replaces it.");

    const ProgramRun dry = Run(With(custom, {"--texture", "{picture}", "--replace", "--dry-run"}));
    ASSERT_EQ(dry.exitCode, 0) << dry.out << dry.err;
    EXPECT_NE(dry.out.find("Texture:"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("would be written to " + dir.Path("picture.jpg") + ", replacing the file there\n"),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(ReadFileBytes(dir.Path("picture.jpg")), (Bytes{1, 2, 3}));

    const ProgramRun run = Run(With(custom, {"--texture", "{picture}", "--replace"}));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("written to " + dir.Path("picture.jpg") + ", replacing the file there\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFileBytes(dir.Path("picture.jpg")), (Bytes{0xFF, 0xD8, 0x01, 0xFF, 0xD9}));

    const ProgramRun json = Run(With(custom, {"--texture", "{picture}", "--replace", "--json"}));
    ASSERT_EQ(json.exitCode, 0) << json.out << json.err;
    const Json texture = ParseJson(json.out)["texture"];
    EXPECT_EQ(texture["path"].Text(), dir.Path("picture.jpg"));
    EXPECT_TRUE(texture["written"].boolean);
    EXPECT_TRUE(texture["replaces"].boolean);
}

// A new texture's report says nothing of replacing.
TEST_F(OutputNeverAnInputTest, ANewTexturesReportSaysNothingOfReplacing) {
    const ProgramRun run = Run(With(custom, {"--texture", "{picture}", "--replace"}));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("written to " + dir.Path("picture.jpg") + "\n"), std::string::npos) << run.out;
    fs::remove(fs::u8path(dir.Path("picture.jpg")));
    fs::remove(fs::u8path(dir.Path("save.ess.kstrv_bak")));
    const ProgramRun json = Run(With(custom, {"--texture", "{picture}", "--replace", "--json"}));
    ASSERT_EQ(json.exitCode, 0) << json.out << json.err;
    EXPECT_FALSE(ParseJson(json.out)["texture"]["replaces"].boolean);
}

// Texture and backup apart from every input: converted, the inputs as they were.
TEST_F(OutputNeverAnInputTest, OutputsOfTheirOwnAreWritten) {
    const Bytes face = ReadFileBytes(dir.Path("face.fg"));
    const Bytes plugin = ReadFileBytes(dir.Path("races.esp"));
    const Bytes save = ReadFileBytes(dir.Path("save.ess"));
    const ProgramRun run = Run(With(custom, {"--texture", "{picture}"}));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ReadFileBytes(dir.Path("picture.jpg")), (Bytes{0xFF, 0xD8, 0x01, 0xFF, 0xD9}));
    EXPECT_EQ(ReadFileBytes(dir.Path("save.ess.kstrv_bak")), save);
    EXPECT_EQ(ReadFileBytes(dir.Path("face.fg")), face);
    EXPECT_EQ(ReadFileBytes(dir.Path("races.esp")), plugin);
}

}  // namespace

}  // namespace kestrova
