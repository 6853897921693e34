// What only the Windows file layer shows: share modes and real file times.

#include <windows.h>

#include <gtest/gtest.h>

#include "core/files/FileStatus.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileStatusOf.h"
#include "tests/fixtures/FileTimes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// The three lie 100,000,000 seconds apart in turn, so two times exchanged on the way can't pass
// for one another.
constexpr std::int64_t kCreated = 1400000000;   // 2014-05-13 16:53:20 UTC
constexpr std::int64_t kWritten = 1500000000;   // 2017-07-14 02:40:00 UTC
constexpr std::int64_t kAccessed = 1600000000;  // 2020-09-13 12:26:40 UTC

// Opens past the file class, with access and sharing chosen by the caller. OPEN_EXISTING never
// creates the file; a failure gives INVALID_HANDLE_VALUE, and any other handle is the caller's to
// close.
HANDLE RawOpen(const std::string& path, DWORD access, DWORD share) {
    return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Joins the two halves into one count of 100 ns steps. The cast has to come before the shift,
// since a 32-bit value can't be shifted by 32: high 1 and low 5 give 4294967301.
std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Wine keeps no creation time of its own on Linux file systems: it reports one
// made from the other times and ignores a new one.
bool KeepsCreationTimes() {
    // Wine's ntdll exports this function and that of Windows doesn't, so finding it tells the two
    // apart.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
}

class ShareModeTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.Path("Save 1.ess");

    void SetUp() override { WriteFileBytes(path, Bytes{'T', 'E', 'S', '4'}); }
};

}  // namespace

TEST_F(ShareModeTest, NoOtherOpenerIsAdmittedWhileTheFileIsHeld) {
    CMyFile holder;
    ASSERT_TRUE(holder.Open(path, CMyFile::Mode::Read));
    CMyFile second;
    EXPECT_FALSE(second.Open(path, CMyFile::Mode::Read));
    // This opener would let others read and write, so a refusal comes from the holder's side. The
    // error code then tells a sharing conflict from, say, a missing file.
    const HANDLE sharing = RawOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(sharing, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (sharing != INVALID_HANDLE_VALUE) {
        CloseHandle(sharing);
    }

    holder.Close();
    const HANDLE afterwards = RawOpen(path, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_NE(afterwards, INVALID_HANDLE_VALUE);
    if (afterwards != INVALID_HANDLE_VALUE) {
        CloseHandle(afterwards);
    }
}

TEST_F(ShareModeTest, AFileAnotherProgramHoldsDoesNotOpenAndIsNotEmptied) {
    // Shares everything, so the system would admit another opener; what stops the file class is
    // that it won't share with a reader already there.
    const HANDLE other = RawOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // CreateWrite is the mode that could empty the file, which is why the bytes are compared once
    // the other handle is closed.
    for (CMyFile::Mode mode : {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite, CMyFile::Mode::CreateWrite}) {
        CMyFile file;
        EXPECT_FALSE(file.Open(path, mode)) << static_cast<int>(mode);
    }
    CloseHandle(other);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'T', 'E', 'S', '4'}));
}

TEST_F(ShareModeTest, AllThreeTimesAreSetAndReadInFileTimeTicks) {
    FileStatus status;
    status.creationTime = kCreated;
    status.lastWriteTime = kWritten;
    status.lastAccessTime = kAccessed;
    status.attributes = FILE_ATTRIBUTE_ARCHIVE;
    ApplyFileStatus(path, status);

    const HANDLE raw = RawOpen(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(raw, INVALID_HANDLE_VALUE);
    FILETIME creation{}, access{}, write{};
    ASSERT_TRUE(GetFileTime(raw, &creation, &access, &write));
    CloseHandle(raw);
    EXPECT_EQ(Ticks(access), Ticks(FileTimeOf(kAccessed)));
    EXPECT_EQ(Ticks(write), Ticks(FileTimeOf(kWritten)));

    const FileStatus read = FileStatusOf(path);
    EXPECT_EQ(read.lastWriteTime, kWritten);
    EXPECT_EQ(read.lastAccessTime, kAccessed);
    // Compared with what the system reports rather than with kCreated, so it holds under Wine as
    // well.
    EXPECT_EQ(read.creationTime, SecondsOf(creation));
    if (KeepsCreationTimes()) {
        EXPECT_EQ(Ticks(creation), Ticks(FileTimeOf(kCreated)));
        EXPECT_EQ(read.creationTime, kCreated);
    }
}

TEST_F(ShareModeTest, ZeroTimesBesideALastWriteTimeAreLeftAsTheyAre) {
    FileStatus first;
    first.creationTime = kCreated;
    first.lastWriteTime = kWritten;
    first.lastAccessTime = kAccessed;
    ApplyFileStatus(path, first);

    FileStatus writeOnly;
    // One second later than before, to show that this second status was applied while the other
    // times stayed.
    writeOnly.lastWriteTime = kWritten + 1;
    ApplyFileStatus(path, writeOnly);
    const FileStatus read = FileStatusOf(path);
    EXPECT_EQ(read.lastAccessTime, kAccessed);
    EXPECT_EQ(read.lastWriteTime, kWritten + 1);
    if (KeepsCreationTimes()) {
        EXPECT_EQ(read.creationTime, kCreated);
    }
}

TEST_F(ShareModeTest, AttributeBitsRoundTripAndReadOnlyFilesStillTakeTimes) {
    // Wine marks every file for archiving; the cases keep that bit.
    const struct {
        std::uint8_t attributes;
    } cases[] = {
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_ARCHIVE},
    };
    std::int64_t written = kWritten;
    // The order matters: the third case sets times on a file the second made read-only, and the
    // last takes that mark off again. The written time rises by one second each round, from
    // 1500000001 to 1500000004, so a time left from the round before fails.
    for (const auto& c : cases) {
        FileStatus status;
        status.creationTime = kCreated;
        status.lastWriteTime = ++written;
        status.lastAccessTime = kAccessed;
        status.attributes = c.attributes;
        ApplyFileStatus(path, status);
        // The mask keeps the low byte, the width of the attributes in the cases: read-only, hidden
        // and archive together are 0x01 + 0x02 + 0x20 = 0x23.
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & 0xFF, c.attributes);
        const FileStatus read = FileStatusOf(path);
        EXPECT_EQ(read.attributes, c.attributes);
        EXPECT_EQ(read.lastWriteTime, written) << static_cast<int>(c.attributes);
        EXPECT_EQ(read.lastAccessTime, kAccessed);
    }
}

}  // namespace kestrova
