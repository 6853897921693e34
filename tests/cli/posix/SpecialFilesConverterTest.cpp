// A FIFO in the place of each file the converter opens: the run ends at once
// with the message for a file that does not open, naming the FIFO as what it
// is, the FIFO stays a FIFO and nothing else changes. A run that waited on the FIFO would be killed at the
// deadline and fail.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/ExitCode.h"
#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderSnapshot.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";
constexpr int kDeadline = 20;

struct FifoCase {
    const char* name;
    const char* fifo;  // the name in the folder that is a FIFO
    std::vector<std::string> more;
    ExitCode exitCode;
    std::string says;  // the line on standard error, or a line of the report when converted
};

void PrintTo(const FifoCase& c, std::ostream* out) { *out << c.name; }

class SpecialFilesConverterTest : public testing::TestWithParam<FifoCase> {
protected:
    SpecialFilesConverterTest() {
        fs::create_directories(fs::path(dir.Path("game")) / "Data");
        WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(4), Bytes{0xFF, 0xD8, 0xFF, 0xD9}));
        WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
        WriteFileBytes(dir.Path("save.ess"), BuildSaveGame().bytes);
    }

    // "{name}" in a text is the path of that name in the folder.
    std::string Expand(std::string text) const {
        for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
            const std::size_t close = text.find('}', open);
            text.replace(open, close - open + 1, dir.Path(text.substr(open + 1, close - open - 1)));
        }
        return text;
    }

    TempDir dir;
};

TEST_P(SpecialFilesConverterTest, EndsAtOnceAsForAFileThatDoesNotOpen) {
    const FifoCase& c = GetParam();
    const std::string fifo = dir.Path(c.fifo);
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    FolderSnapshot expected = TakeFolderSnapshot(dir.Root());

    std::vector<std::string> arguments = {"-u", "WINEPREFIX", "HOME=" + dir.Path("home"),
                                          OwnFolder() + KESTROVA_CONVERT_PATH};
    for (const std::string& argument : c.more) arguments.push_back(Expand(argument));
    const ProgramRun run = RunProgram("/usr/bin/env", arguments, kDeadline);

    EXPECT_EQ(run.exitCode, static_cast<int>(c.exitCode)) << run.out << run.err;
    if (c.exitCode == ExitCode::Done) {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(Expand(c.says) + "\n"), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(run.err, "kestrova-convert: " + Expand(c.says) + "\n");
    }
    FolderSnapshot after = TakeFolderSnapshot(dir.Root());
    EXPECT_EQ(after[c.fifo].kind, SnapshotEntry::Fifo);
    if (c.exitCode == ExitCode::Done) {
        // Converted: the save game and a backup of it, and nothing else.
        EXPECT_EQ(after["save.ess.kstrv_bak"].bytes, expected["save.ess"].bytes);
        EXPECT_NE(after["save.ess"].bytes, expected["save.ess"].bytes);
        for (const char* written : {"save.ess", "save.ess.kstrv_bak"}) {
            after.erase(written);
            expected.erase(written);
        }
    }
    EXPECT_EQ(after, expected);
}

const std::string kIsAFifo = " It is a named pipe (FIFO), not a file.";

const std::vector<std::string> kCustom = {"--face",   "{face.fg}",   "--race", kRace,
                                          "--plugin", "{races.esp}", "--save", "{save.ess}"};

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Roles, SpecialFilesConverterTest,
    testing::Values(
        FifoCase{"FaceFile", "face.fg", kCustom, ExitCode::FaceFile, "{face.fg}: Unable to open file." + kIsAFifo},
        FifoCase{"Plugin", "races.esp", kCustom, ExitCode::Race, "{races.esp}: Unable to open file." + kIsAFifo},
        FifoCase{"MasterFile",
                 "game/Data/Oblivion.esm",
                 {"--face", "{face.fg}", "--race", "Imperial", "--game", "{game}", "--save", "{save.ess}"},
                 ExitCode::Race,
                 "{game/Data/Oblivion.esm}: Unable to open file." + kIsAFifo},
        FifoCase{"SaveGame", "save.ess", kCustom, ExitCode::SaveGame, "{save.ess}: Unable to open file." + kIsAFifo},
        FifoCase{"BackupName", "save.ess.kstrv_bak", kCustom, ExitCode::BackupRefused,
                 "{save.ess.kstrv_bak}: The program was unable to create a backup of your save file. Nothing was "
                 "written; --without-backup converts without one."},
        FifoCase{"BackupNameRewritten", "save.ess.kstrv_bak", With(kCustom, {"--rewrite-backup"}),
                 ExitCode::BackupRefused,
                 "{save.ess.kstrv_bak}: The program was unable to create a backup of your save file. Nothing was "
                 "written; --without-backup converts without one."},
        FifoCase{"BackupsTemporaryName", "save.ess.kstrv_bak.tmp", kCustom, ExitCode::Done,
                 "Backup:     {save.ess.kstrv_bak}"},
        FifoCase{"TextureName", "picture.jpg", With(kCustom, {"--texture", "{picture}"}), ExitCode::FileError,
                 "{picture.jpg}: Unable to open file." + kIsAFifo}),
    [](const testing::TestParamInfo<FifoCase>& info) { return std::string(info.param.name); });

// A folder or a device in the place of the face file, the plugin or the save
// game, and as a save game of --info: named as what it is, nothing written.
TEST(NotAFileConverterTest, NamesAFolderAndADeviceAsWhatTheyAre) {
    TempDir dir;
    fs::create_directory(dir.Path("folder"));
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(4)));
    WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame().bytes);
    const FolderSnapshot before = TakeFolderSnapshot(dir.Root());
    const struct {
        std::string path, says;
    } things[] = {{dir.Path("folder"), "It is a folder, not a file."}, {"/dev/null", "It is a device, not a file."}};
    const struct {
        const char* role;
        const char* option;  // the option that names it
        ExitCode exitCode;
    } roles[] = {{"face file", "--face", ExitCode::FaceFile},
                 {"plugin", "--plugin", ExitCode::Race},
                 {"save game", "--save", ExitCode::SaveGame},
                 {"save game of --info", "--info", ExitCode::SaveGame}};
    for (const auto& thing : things) {
        for (const auto& role : roles) {
            SCOPED_TRACE(thing.path + " as the " + role.role);
            std::vector<std::string> arguments = {"-u", "WINEPREFIX", "HOME=" + dir.Path("home"),
                                                  OwnFolder() + KESTROVA_CONVERT_PATH};
            if (std::string(role.option) == "--info") {
                arguments.insert(arguments.end(), {"--info", thing.path});
            } else {
                for (const auto& [option, path] : {std::pair<std::string, std::string>{"--face", dir.Path("face.fg")},
                                                   {"--plugin", dir.Path("races.esp")},
                                                   {"--save", dir.Path("save.ess")}}) {
                    arguments.insert(arguments.end(), {option, option == role.option ? thing.path : path});
                }
                arguments.insert(arguments.end(), {"--race", kRace});
            }
            const ProgramRun run = RunProgram("/usr/bin/env", arguments, kDeadline);
            EXPECT_EQ(run.exitCode, static_cast<int>(role.exitCode)) << run.out << run.err;
            EXPECT_EQ(run.err, "kestrova-convert: " + thing.path + ": Unable to open file. " + thing.says + "\n");
            EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
        }
    }
}

}  // namespace

}  // namespace kestrova
