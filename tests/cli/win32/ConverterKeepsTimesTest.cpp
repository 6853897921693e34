// A conversion by the converter gives the save game and its backup the save's
// last-write time in the file system's own steps of 100 ns, and both the same
// last-access time (the converter's checks read the save before it is noted).
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileTimes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";
// 2006-03-20 03:04:05.6789012 UTC, and the day after at another fraction.
constexpr std::uint64_t kTicksTo1970 = 116444736000000000;
constexpr std::uint64_t kWritten = kTicksTo1970 + 1142823845ull * 10000000 + 6789012;
constexpr std::uint64_t kAccessed = kTicksTo1970 + 1142910245ull * 10000000 + 1234567;

TEST(ConverterKeepsTimesTest, TheSaveAndItsBackupKeepTheSavesTimeToTheTick) {
    TempDir dir;
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(4)));
    WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
    const std::string save = dir.Path("save.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    SetFileTicks(save, {kAccessed, kWritten});

    const ProgramRun run = RunConverter(
        {"--face", dir.Path("face.fg"), "--race", kRace, "--plugin", dir.Path("races.esp"), "--save", save},
        dir.Path("home"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const FileTicks saved = GetFileTicks(save), backup = GetFileTicks(save + ".kstrv_bak");
    EXPECT_EQ(saved.lastWrite, kWritten);
    EXPECT_EQ(backup.lastWrite, kWritten);
    EXPECT_EQ(backup.lastAccess, saved.lastAccess);
}

}  // namespace

}  // namespace kestrova
