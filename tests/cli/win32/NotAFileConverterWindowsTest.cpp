// A folder or the NUL device in the place of the face file, the plugin or the
// save game, under Windows: named as what it is, nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/ExitCode.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderSnapshot.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";

TEST(NotAFileConverterWindowsTest, NamesAFolderAndADeviceAsWhatTheyAre) {
    TempDir dir;
    std::filesystem::create_directory(std::filesystem::u8path(dir.Path("folder")));
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(4)));
    WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame().bytes);
    const FolderSnapshot before = TakeFolderSnapshot(dir.Root());
    const struct {
        std::string path, says;
    } things[] = {{dir.Path("folder"), "It is a folder, not a file."}, {"NUL", "It is a device, not a file."}};
    const struct {
        const char* option;
        ExitCode exitCode;
    } roles[] = {{"--face", ExitCode::FaceFile}, {"--plugin", ExitCode::Race}, {"--save", ExitCode::SaveGame}};
    for (const auto& thing : things) {
        for (const auto& role : roles) {
            SCOPED_TRACE(thing.path + " for " + role.option);
            std::vector<std::string> arguments = {"--race", kRace};
            for (const auto& [option, path] : {std::pair<std::string, std::string>{"--face", dir.Path("face.fg")},
                                               {"--plugin", dir.Path("races.esp")},
                                               {"--save", dir.Path("save.ess")}}) {
                arguments.insert(arguments.end(), {option, option == role.option ? thing.path : path});
            }
            const ProgramRun run = RunConverter(arguments, dir.Path("home"));
            EXPECT_EQ(run.exitCode, static_cast<int>(role.exitCode)) << run.out << run.err;
            EXPECT_EQ(run.err, "kestrova-convert: " + thing.path + ": Unable to open file. " + thing.says + "\n");
            EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
        }
    }
}

}  // namespace

}  // namespace kestrova
