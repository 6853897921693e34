// The converter opens the save game once for a whole run, its checks and its
// conversion, as the system sees the opens (inotify), and reads no more of it
// than its size for the structure and its size for the backup's copy, as the
// system counts the bytes the program read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/posix/FileOpenCounter.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

struct RunCase {
    const char* name;
    std::vector<std::string> options;
    bool writes;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ConverterOpensTheSaveOnceTest : public testing::TestWithParam<RunCase> {};

TEST_P(ConverterOpensTheSaveOnceTest, AndReadsItsStructureOnceAndItsBackupsCopy) {
    const RealSave& real = KherosSave();
    TempDir dir;
    const std::string game = dir.Path("game");
    const std::string master =
        WriteGameFolder(game, {{"Oblivion.esm", BuildMasterFileOfGameSizedRaces(MasterEdition::English)}});
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(4)));
    const std::string save = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(save);

    FileOpenCounter counter(save);
    if (!counter.Watching()) GTEST_SKIP() << "the system watches no file here";
    std::vector<std::string> arguments = {"--face", face, "--save", save, "--game", game};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramRun run = RunConverter(arguments, dir.Path("home"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    EXPECT_EQ(counter.Opens(), 1);
    EXPECT_EQ(ReadFileBytes(save) != original, GetParam().writes);
    if (!run.bytesRead) GTEST_SKIP() << "the system counts no bytes read";
    // Besides the save: the face file, the master file, and the program's
    // own start (its libraries' headers, the locale), a few kilobytes.
    const std::uint64_t others = ReadFileBytes(face).size() + ReadFileBytes(master).size() + 64 * 1024;
    const std::uint64_t saveReads = GetParam().writes ? 2 : 1;
    std::cout << "read " << *run.bytesRead << " bytes, of a save of " << real.size << "\n";
    EXPECT_LE(*run.bytesRead, saveReads * real.size + others);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConverterOpensTheSaveOnceTest,
    testing::Values(RunCase{"TheSavesOwnRace", {"--race", "save"}, true},
                    RunCase{"ABuiltInRaceOfAnotherAllTheSame", {"--race", "Imperial", "--any-race"}, true},
                    RunCase{"ADryRun", {"--race", "save", "--dry-run"}, false}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
