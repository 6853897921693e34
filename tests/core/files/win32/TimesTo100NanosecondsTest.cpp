// The save game and its backup keep the save's times in the file system's own
// steps of 100 ns: the times are set and read here in FILETIME ticks through
// the system itself, not through the program's file status.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/conversion/Conversion.h"
#include "core/files/FileStatus.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileTimes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// 2006-03-20 03:04:05.6789012 UTC, and the day after at another fraction.
constexpr std::uint64_t kTicksTo1970 = 116444736000000000;
constexpr std::uint64_t kWritten = kTicksTo1970 + 1142823845ull * 10000000 + 6789012;
constexpr std::uint64_t kAccessed = kTicksTo1970 + 1142910245ull * 10000000 + 1234567;

class AnswersYes : public BackupQuestions {
public:
    bool RewriteBackup(const std::string&, const std::string&) override { return true; }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override { return true; }
};

class TimesTo100NanosecondsTest : public testing::Test {
protected:
    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    const std::string backupPath = savePath + ".kstrv_bak";
};

TEST_F(TimesTo100NanosecondsTest, TheNotedStatusHoldsEveryTickAndGivesThemBack) {
    WriteFileBytes(savePath, Bytes{1, 2, 3});
    WriteFileBytes(dir.Path("other"), Bytes{4});
    SetFileTicks(savePath, {kAccessed, kWritten});
    FileStatus status;
    {
        CMyFile file;
        ASSERT_TRUE(file.Open(savePath, CMyFile::Mode::ReadWrite));
        status = ReadFileStatus(file);
    }
    EXPECT_EQ(status.lastWriteTime, 1142823845);
    EXPECT_EQ(status.lastWriteNanoseconds, 678901200);

    ApplyFileStatus(dir.Path("other"), status);
    const FileTicks other = GetFileTicks(dir.Path("other"));
    EXPECT_EQ(other.lastWrite, kWritten);
    EXPECT_EQ(other.lastAccess, GetFileTicks(savePath).lastAccess) << "the access time as noted";
}

TEST_F(TimesTo100NanosecondsTest, AConvertedSaveAndItsBackupKeepEveryTick) {
    const bool recordsReads = ProbeTimeKeeping(dir.Path("probe")).recordsReads;
    WriteFileBytes(savePath, BuildSaveGame().bytes);
    SetFileTicks(savePath, {kAccessed, kWritten});

    FaceValues values;
    values.fill(0.5f);
    AnswersYes questions;
    const ConversionResult result = ConvertSaveGame(savePath, values, SampleRaceValues(3), BlendMode::ForceFaceGen,
                                                    BlendMode::ForceFaceGen, NameAloneSearch::Refused, questions);
    ASSERT_EQ(result.outcome, ConversionOutcome::Converted);
    const FileTicks save = GetFileTicks(savePath), backup = GetFileTicks(backupPath);
    EXPECT_EQ(save.lastWrite, kWritten);
    EXPECT_EQ(backup.lastWrite, kWritten);
    // Where reads move the access time (Wine), both get the one noted at the start.
    EXPECT_EQ(backup.lastAccess, save.lastAccess);
    if (!recordsReads) EXPECT_EQ(save.lastAccess, kAccessed);
}

}  // namespace

}  // namespace kestrova
