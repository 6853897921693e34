#include "core/files/FileStatus.h"
#include "tests/fixtures/FileStatusOf.h"

#include <gtest/gtest.h>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

constexpr std::int64_t kWritten = 1500000000;   // 2017-07-14 02:40:00 UTC
constexpr std::int64_t kAccessed = 1600000000;  // 2020-09-13 12:26:40 UTC

bool Writable(const std::string& path) {
    CMyFile file;
    return file.Open(path, CMyFile::Mode::ReadWrite);
}

class FileStatusTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.Path("save.ess");

    void SetUp() override { WriteFileBytes(path, Bytes{1, 2, 3}); }
};

}  // namespace

TEST_F(FileStatusTest, AFreshFileHasTimesAndNoAttributes) {
    const FileStatus status = FileStatusOf(path);
    EXPECT_GT(status.lastWriteTime, kAccessed);
    EXPECT_GT(status.lastAccessTime, kAccessed);
    EXPECT_EQ(status.attributes & kReadOnlyAttribute, 0);
}

TEST_F(FileStatusTest, AppliedTimesReadBackToTheSecond) {
    FileStatus status;
    status.lastWriteTime = kWritten;
    status.lastAccessTime = kAccessed;
    ApplyFileStatus(path, status);
    const FileStatus read = FileStatusOf(path);
    EXPECT_EQ(read.lastWriteTime, kWritten);
    EXPECT_EQ(read.lastAccessTime, kAccessed);
    EXPECT_EQ(read.attributes & kReadOnlyAttribute, 0);
}

TEST_F(FileStatusTest, ANoteTakenFromOneFileRestoresAnother) {
    FileStatus original;
    original.lastWriteTime = kWritten;
    original.lastAccessTime = kAccessed;
    ApplyFileStatus(path, original);
    const FileStatus noted = FileStatusOf(path);

    const std::string copy = dir.Path("save.ess.kstrv_bak");
    WriteFileBytes(copy, Bytes{4, 5});
    ApplyFileStatus(copy, noted);
    const FileStatus read = FileStatusOf(copy);
    EXPECT_EQ(read.lastWriteTime, noted.lastWriteTime);
    EXPECT_EQ(read.lastAccessTime, noted.lastAccessTime);
    EXPECT_EQ(read.attributes, noted.attributes);
}

TEST_F(FileStatusTest, TheReadOnlyBitIsGivenAndTakenAway) {
    FileStatus status;
    status.lastWriteTime = kWritten;
    status.lastAccessTime = kAccessed;
    status.attributes = kReadOnlyAttribute;
    ApplyFileStatus(path, status);
    EXPECT_EQ(FileStatusOf(path).attributes & kReadOnlyAttribute, kReadOnlyAttribute);
    EXPECT_EQ(FileStatusOf(path).lastWriteTime, kWritten);
    EXPECT_FALSE(Writable(path));

    // The file is read-only now: its attributes go first, so new times still land.
    status.attributes = 0;
    status.lastWriteTime = kWritten + 60;
    ApplyFileStatus(path, status);
    EXPECT_EQ(FileStatusOf(path).attributes & kReadOnlyAttribute, 0);
    EXPECT_EQ(FileStatusOf(path).lastWriteTime, kWritten + 60);
    EXPECT_TRUE(Writable(path));
}

TEST_F(FileStatusTest, AReadOnlyFileStaysReadOnlyWithNewTimes) {
    FileStatus status;
    status.lastWriteTime = kWritten;
    status.attributes = kReadOnlyAttribute;
    ApplyFileStatus(path, status);
    status.lastWriteTime = kWritten - 3600;
    status.lastAccessTime = kAccessed;
    ApplyFileStatus(path, status);
    const FileStatus read = FileStatusOf(path);
    EXPECT_EQ(read.lastWriteTime, kWritten - 3600);
    EXPECT_EQ(read.lastAccessTime, kAccessed);
    EXPECT_EQ(read.attributes & kReadOnlyAttribute, kReadOnlyAttribute);
}

TEST_F(FileStatusTest, WithoutALastWriteTimeNoTimeIsSet) {
    FileStatus first;
    first.lastWriteTime = kWritten;
    first.lastAccessTime = kAccessed;
    ApplyFileStatus(path, first);

    FileStatus none;
    none.lastAccessTime = kAccessed + 100;
    none.creationTime = kWritten - 100;
    none.attributes = kReadOnlyAttribute;
    ApplyFileStatus(path, none);
    const FileStatus read = FileStatusOf(path);
    EXPECT_EQ(read.lastWriteTime, kWritten);
    EXPECT_EQ(read.lastAccessTime, kAccessed);
    EXPECT_EQ(read.attributes & kReadOnlyAttribute, kReadOnlyAttribute);
}

TEST_F(FileStatusTest, ALastAccessTimeOfZeroKeepsTheCurrentOne) {
    FileStatus first;
    first.lastWriteTime = kWritten;
    first.lastAccessTime = kAccessed;
    ApplyFileStatus(path, first);

    FileStatus writeOnly;
    writeOnly.lastWriteTime = kWritten + 7;
    ApplyFileStatus(path, writeOnly);
    const FileStatus read = FileStatusOf(path);
    EXPECT_EQ(read.lastWriteTime, kWritten + 7);
    EXPECT_EQ(read.lastAccessTime, kAccessed);
}

TEST_F(FileStatusTest, APathThatNamesNoFileIsAFileError) {
    FileStatus status;
    status.lastWriteTime = kWritten;
    for (const std::string& target : {dir.Path("missing.ess"), dir.Root()}) {
        try {
            ApplyFileStatus(target, status);
            FAIL() << "status applied to " << target;
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), target);
        }
    }
}

TEST_F(FileStatusTest, AClosedFileGivesAnEmptyStatus) {
    CMyFile file;
    const FileStatus status = ReadFileStatus(file);
    EXPECT_EQ(status.creationTime, 0);
    EXPECT_EQ(status.lastWriteTime, 0);
    EXPECT_EQ(status.lastAccessTime, 0);
    EXPECT_EQ(status.attributes, 0);
}

}  // namespace kestrova
