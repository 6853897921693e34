// The save game and its backup keep the save's times to the nanosecond, as
// Linux's file systems hold them: the times are set and read here through the
// system itself, not through the program's file status.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/conversion/Conversion.h"
#include "core/files/FileStatus.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// 2006-03-20 03:04:05.678901234 UTC, and the day after at another fraction.
constexpr timespec kWritten = {1142823845, 678901234};
// The seconds lie 86400 apart and the fractions differ too, so access and write times that were
// swapped, or cut to whole seconds, would show.
constexpr timespec kAccessed = {1142910245, 123456789};

// utimensat takes the access time first and the write time second, the order of the array. The
// assertion can only leave this helper: after a failure the calling test runs on, with the failure
// noted.
void SetTimes(const std::string& path, const timespec& accessed, const timespec& written) {
    const timespec times[2] = {accessed, written};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct Times {
    timespec accessed, written;
};

// Returns a value, so it can use EXPECT but not ASSERT, which needs a void function. If stat
// fails, the zeroed info gives times of 0, which match neither constant.
Times TimesOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_atim, info.st_mtim};
}

void ExpectTime(const timespec& actual, const timespec& expected, const char* which) {
    EXPECT_EQ(actual.tv_sec, expected.tv_sec) << which;
    EXPECT_EQ(actual.tv_nsec, expected.tv_nsec) << which;
}

// Agrees to both questions, so that a backup already there may be rewritten.
class AnswersYes : public BackupQuestions {
public:
    bool RewriteBackup(const std::string&, const std::string&) override { return true; }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override { return true; }
};

class TimesToTheNanosecondTest : public testing::Test {
protected:
    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    // Has to be the name the conversion gives its backup: the whole save name stays, with the
    // suffix behind it, as in save.ess.kstrv_bak.
    const std::string backupPath = savePath + ".kstrv_bak";
};

TEST_F(TimesToTheNanosecondTest, TheNotedStatusHoldsEveryNanosecondAndGivesThemBack) {
    WriteFileBytes(savePath, Bytes{1, 2, 3});
    WriteFileBytes(dir.Path("other"), Bytes{4});
    SetTimes(savePath, kAccessed, kWritten);
    FileStatus status;
    {
        // The status is read through the open file, and the block closes that file before the
        // status is applied elsewhere.
        CMyFile file;
        ASSERT_TRUE(file.Open(savePath, CMyFile::Mode::ReadWrite));
        status = ReadFileStatus(file);
    }
    EXPECT_EQ(status.lastWriteTime, kWritten.tv_sec);
    EXPECT_EQ(status.lastWriteNanoseconds, kWritten.tv_nsec);
    EXPECT_EQ(status.lastAccessTime, kAccessed.tv_sec);
    EXPECT_EQ(status.lastAccessNanoseconds, kAccessed.tv_nsec);

    // The other file was written a moment ago and has its own times, so a match with the constants
    // has to come from the noted status.
    ApplyFileStatus(dir.Path("other"), status);
    const Times other = TimesOf(dir.Path("other"));
    ExpectTime(other.written, kWritten, "last write");
    ExpectTime(other.accessed, kAccessed, "last access");
}

// A rewritten backup and a new one alike: both get the save's times whole.
TEST_F(TimesToTheNanosecondTest, AConvertedSaveAndItsBackupKeepEveryNanosecond) {
    for (const bool backupThere : {false, true}) {
        SCOPED_TRACE(backupThere ? "an earlier backup rewritten" : "a new backup");
        WriteFileBytes(savePath, BuildSaveGame().bytes);
        if (backupThere) WriteFileBytes(backupPath, Bytes{1, 2});
        // Comes after both writes, since writing moves the last write time. The save is also built
        // anew in each round, as the first round leaves a converted one.
        SetTimes(savePath, kAccessed, kWritten);

        AnswersYes questions;
        const ConversionResult result =
            ConvertSaveGame(savePath, FaceGenValuesOf(SampleCoefficients(2)), SampleRaceValues(3),
                            BlendMode::ForceFaceGen, BlendMode::ForceFaceGen, NameAloneSearch::Refused, questions);
        ASSERT_EQ(result.outcome, ConversionOutcome::Converted);
        ASSERT_TRUE(result.backup && result.backup->outcome == BackupResult::Made);
        for (const std::string& path : {savePath, backupPath}) {
            SCOPED_TRACE(path);
            const Times times = TimesOf(path);
            ExpectTime(times.written, kWritten, "last write");
            ExpectTime(times.accessed, kAccessed, "last access");
        }
    }
}

}  // namespace

}  // namespace kestrova
