// The save game's check, backup and patch against what only Windows has: the
// read-only attribute, share modes, creation times and the attribute byte.

#include <windows.h>

#include <gtest/gtest.h>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileTimes.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Sets up a built save game with a player's face to patch, so that a whole conversion can run on
// it and its traces in the file system can be examined.
class SaveFileWindowsTest : public ::testing::Test {
protected:
    // Three different times, all long past, so that neither a mix-up between them nor the current
    // time can pass for the original.
    const FileTimes kOriginal{1075000000, 1120000000, 1130000000};  // 2004, 2005, 2005
    TempDir dir;
    std::string savePath = dir.Path("Save 7.ess");

    void SetUp() override { WriteFileBytes(savePath, BuildSaveGame().bytes); }

    // Open, back up and patch, as the result page does.
    void RunConversion() {
        CMyFile saveFile;
        // Filled at the opening, before the backup reads the save and the patch writes to it, and
        // handed to the patch as the record of the original state.
        FileStatus status;
        ASSERT_TRUE(OpenSaveGame(savePath, saveFile, status));
        // No backup exists yet, so a question here would be an error.
        ASSERT_EQ(BackupSaveFile(savePath, saveFile, NoQuestionExpected()).outcome, BackupResult::Made);
        const FaceValues faceGen{};
        const FaceValues race{};
        ASSERT_EQ(PatchPlayerFace(saveFile, savePath, status, faceGen, race, BlendMode::AllowRacial,
                                  BlendMode::AllowRacial, NameAloneSearch::Allowed),
                  PatchResult::Found);
    }
};

}  // namespace

TEST_F(SaveFileWindowsTest, ReadOnlySaveCannotBeOpened) {
    // Shows that the save is valid beforehand, so the attribute alone explains the refusals below.
    ASSERT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid);
    ASSERT_TRUE(SetFileAttributesA(savePath.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::CannotOpen);
    CMyFile saveFile;
    FileStatus status;
    EXPECT_FALSE(OpenSaveGame(savePath, saveFile, status));
}

TEST_F(SaveFileWindowsTest, SaveHeldByAnotherProgramCannotBeOpened) {
    // A share mode of 0 refuses every other opening of the file for as long as this handle is
    // open.
    const HANDLE other = CreateFileA(savePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::CannotOpen);
    CMyFile saveFile;
    FileStatus status;
    EXPECT_FALSE(OpenSaveGame(savePath, saveFile, status));
    CloseHandle(other);
    // With the handle closed the same file passes, so nothing but the sharing stood in the way.
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid);
}

TEST_F(SaveFileWindowsTest, SaveAndBackupKeepTheOriginalTimesAndAttributes) {
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    SetFileTimes(savePath, kOriginal);
    ASSERT_TRUE(SetFileAttributesA(savePath.c_str(), attributes));
    RunConversion();
    for (const std::string& path : {savePath, BackupPath(savePath)}) {
        SCOPED_TRACE(path);
        const FileTimes after = GetFileTimes(path);
        EXPECT_EQ(after.lastAccess, kOriginal.lastAccess);
        EXPECT_EQ(after.lastWrite, kOriginal.lastWrite);
        // The mask keeps the low attribute byte, where hidden (0x02) and archive (0x20) give 0x22;
        // higher flags, such as the one for content indexing, may differ by volume.
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & 0xFF, attributes);
    }
}

TEST_F(SaveFileWindowsTest, SaveAndBackupKeepTheOriginalCreationTime) {
    SetFileTimes(savePath, kOriginal);
    // Reads the time back first, since on a file system that drops it the comparison would say
    // nothing about the conversion. Having its own test, the creation time can be skipped without
    // losing the checks of the other times.
    if (GetFileTimes(savePath).creation != kOriginal.creation) {
        GTEST_SKIP() << "this file system does not keep a creation time that is set (Wine on Linux)";
    }
    RunConversion();
    for (const std::string& path : {savePath, BackupPath(savePath)}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetFileTimes(path).creation, kOriginal.creation);
    }
}

}  // namespace kestrova
