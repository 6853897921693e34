// The save game and its backup keep the save's times in the file system's own
// steps of 100 ns: the times are set and read here in FILETIME ticks through
// the system itself, not through the program's file status.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "core/Conversion.h"
#include "core/FileStatus.h"
#include "core/MyFile.h"
#include "core/win32/Utf16.h"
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

// FILETIME holds the count as two 32-bit halves; TicksOf joins them again.
FILETIME FileTimeOfTicks(std::uint64_t ticks) {
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

std::uint64_t TicksOf(const FILETIME& time) {
    // The cast comes before the shift because dwHighDateTime is only 32 bits wide and cannot
    // itself be shifted by 32.
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Gives INVALID_HANDLE_VALUE both for a path that does not convert and for a failed open, so
// callers need one check. OPEN_EXISTING never creates a file. The caller closes the handle.
HANDLE OpenForTimes(const std::string& path, DWORD access) {
    std::wstring wide;
    if (!ToUtf16(path, wide)) return INVALID_HANDLE_VALUE;
    return CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A failed ASSERT_NE leaves only this helper, not the test that called it.
void SetTimes(const std::string& path, std::uint64_t accessed, std::uint64_t written) {
    const HANDLE handle = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
    const FILETIME access = FileTimeOfTicks(accessed), write = FileTimeOfTicks(written);
    // The null pointer leaves the creation time as it is.
    EXPECT_TRUE(SetFileTime(handle, nullptr, &access, &write)) << path;
    CloseHandle(handle);
}

struct Ticks {
    std::uint64_t accessed = 0, written = 0;
};

Ticks TicksOfFile(const std::string& path) {
    const HANDLE handle = OpenForTimes(path, FILE_READ_ATTRIBUTES);
    // EXPECT, not ASSERT: gtest's fatal assertions need a function that returns void.
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    FILETIME creation{}, access{}, write{};
    EXPECT_TRUE(GetFileTime(handle, &creation, &access, &write)) << path;
    CloseHandle(handle);
    return {TicksOf(access), TicksOf(write)};
}

class AnswersYes : public BackupQuestions {
public:
    bool RewriteBackup(const std::string&, const std::string&) override { return true; }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override { return true; }
};

class TimesTo100NanosecondsTest : public testing::Test {
protected:
    // Declared first, since savePath is built from dir, and backupPath from savePath, in the order
    // of declaration.
    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    const std::string backupPath = savePath + ".kstrv_bak";
};

TEST_F(TimesTo100NanosecondsTest, TheNotedStatusHoldsEveryTickAndGivesThemBack) {
    WriteFileBytes(savePath, Bytes{1, 2, 3});
    WriteFileBytes(dir.Path("other"), Bytes{4});
    // Set after the bytes are written, as writing would move the last write time.
    SetTimes(savePath, kAccessed, kWritten);
    FileStatus status;
    {
        CMyFile file;
        ASSERT_TRUE(file.Open(savePath, CMyFile::Mode::ReadWrite));
        status = ReadFileStatus(file);
    }
    EXPECT_EQ(status.lastWriteTime, 1142823845);
    // The 6789012 ticks of the fraction, times 100 ns.
    EXPECT_EQ(status.lastWriteNanoseconds, 678901200);

    ApplyFileStatus(dir.Path("other"), status);
    const Ticks other = TicksOfFile(dir.Path("other"));
    EXPECT_EQ(other.written, kWritten);
    // Compared with the save's present access time, not kAccessed, because opening the save may
    // have moved it where reads are recorded.
    EXPECT_EQ(other.accessed, TicksOfFile(savePath).accessed) << "the access time as noted";
}

TEST_F(TimesTo100NanosecondsTest, AConvertedSaveAndItsBackupKeepEveryTick) {
    const bool recordsReads = ProbeTimeKeeping(dir.Path("probe")).recordsReads;
    WriteFileBytes(savePath, BuildSaveGame().bytes);
    SetTimes(savePath, kAccessed, kWritten);

    FaceValues values;
    values.fill(0.5f);
    AnswersYes questions;
    const ConversionResult result = ConvertSaveGame(savePath, values, SampleRaceValues(3), BlendMode::ForceFaceGen,
                                                    BlendMode::ForceFaceGen, questions);
    // Fatal, because without a conversion the times read below would prove nothing.
    ASSERT_EQ(result.outcome, ConversionOutcome::Converted);
    const Ticks save = TicksOfFile(savePath), backup = TicksOfFile(backupPath);
    EXPECT_EQ(save.written, kWritten);
    EXPECT_EQ(backup.written, kWritten);
    // Where reads move the access time (Wine), both get the one noted at the start.
    EXPECT_EQ(backup.accessed, save.accessed);
    // The exact tick can be expected only where reading the save leaves its access time alone.
    if (!recordsReads) EXPECT_EQ(save.accessed, kAccessed);
}

}  // namespace

}  // namespace kestrova
