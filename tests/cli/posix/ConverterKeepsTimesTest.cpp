// A conversion by the converter gives the save game and its backup the save's
// times to the nanosecond, as Linux's file systems hold them: the converter
// opens the save once and notes its times before reading a byte of it, so not
// even the access time that reads move (relatime) is lost.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";
// 2006-03-20 03:04:05.678901234 UTC, and the day after at another fraction.
constexpr timespec kWritten = {1142823845, 678901234};
constexpr timespec kAccessed = {1142910245, 123456789};

TEST(ConverterKeepsTimesTest, TheSaveAndItsBackupKeepTheSavesTimeToTheNanosecond) {
    TempDir dir;
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(4)));
    WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
    const std::string save = dir.Path("save.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    const timespec times[2] = {kAccessed, kWritten};
    ASSERT_EQ(::utimensat(AT_FDCWD, save.c_str(), times, 0), 0);

    const ProgramRun run = RunConverter(
        {"--face", dir.Path("face.fg"), "--race", kRace, "--plugin", dir.Path("races.esp"), "--save", save},
        dir.Path("home"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    struct stat saved {
    }, backup{};
    ASSERT_EQ(::stat(save.c_str(), &saved), 0);
    ASSERT_EQ(::stat((save + ".kstrv_bak").c_str(), &backup), 0);
    for (const struct stat* info : {&saved, &backup}) {
        SCOPED_TRACE(info == &saved ? "the save game" : "its backup");
        EXPECT_EQ(info->st_mtim.tv_sec, kWritten.tv_sec);
        EXPECT_EQ(info->st_mtim.tv_nsec, kWritten.tv_nsec);
        EXPECT_EQ(info->st_atim.tv_sec, kAccessed.tv_sec);
        EXPECT_EQ(info->st_atim.tv_nsec, kAccessed.tv_nsec);
    }
}

}  // namespace

}  // namespace kestrova
