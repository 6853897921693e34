// A backup already there that another Windows process holds open, with any
// share mode: the backup counts as one that cannot be made, the user is asked
// whether to go on, and the held file stays as it was. Once the other process
// lets go, the backup is rewritten as usual.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/conversion/SaveFile.h"
#include "core/files/MyFile.h"
#include "tests/core/faults/win32/WindowsHolderProcess.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kRewriteQuestion[] =
    "Rewrite confirmation: There is already a backup of this file.\nDo you wish to rewrite it?";
const char kNoBackupQuestion[] =
    "Error: The program was unable to create a backup of your save file.\nDo you wish to continue?";

class BackupHeldOpenWindowsTest : public testing::TestWithParam<DWORD> {
protected:
    // Backs the save game up, answering Yes to every question, which it notes.
    BackupResult::Outcome BackUp(std::vector<std::string>& asked) {
        CMyFile saveFile;
        FileStatus status;
        EXPECT_TRUE(OpenSaveGame(savePath, saveFile, status));
        const BackupResult result =
            BackupSaveFile(savePath, saveFile, [&](const std::string& text, const std::string& caption) {
                asked.push_back(caption + ": " + text);
                return true;
            });
        EXPECT_TRUE(saveFile.IsOpen());
        return result.outcome;
    }

    TempDir dir;
    std::string savePath = dir.Path("Save 6.ess");
    std::string backupPath = BackupPath(savePath);
    Bytes save = BuildSaveGame().bytes;
    Bytes oldBackup = Bytes(5000, 0x42);
};

}  // namespace

TEST_P(BackupHeldOpenWindowsTest, HeldBackupCannotBeMadeAndStaysAsItWas) {
    ASSERT_FALSE(kRanAsHolder);
    WriteFileBytes(savePath, save);
    WriteFileBytes(backupPath, oldBackup);
    WindowsHolderProcess other(backupPath, GetParam());
    ASSERT_TRUE(other.Holding()) << other.Problem();

    std::vector<std::string> asked;
    EXPECT_EQ(BackUp(asked), BackupResult::NotMade);
    EXPECT_EQ(asked, std::vector<std::string>{kNoBackupQuestion});
    EXPECT_EQ(other.Release(), 0u);
    EXPECT_EQ(ReadFileBytes(backupPath), oldBackup);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 6.ess", "Save 6.ess.kstrv_bak"}));

    asked.clear();
    EXPECT_EQ(BackUp(asked), BackupResult::Made);
    EXPECT_EQ(asked, std::vector<std::string>{kRewriteQuestion});
    EXPECT_EQ(ReadFileBytes(backupPath), save);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 6.ess", "Save 6.ess.kstrv_bak"}));
}

// Even a holder that lets others read, write and delete keeps the backup.
INSTANTIATE_TEST_SUITE_P(ShareModes, BackupHeldOpenWindowsTest,
                         testing::Values(DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}),
                         [](const testing::TestParamInfo<DWORD>& info) {
                             return info.param == 0 ? "SharesNothing" : "SharesEverything";
                         });

}  // namespace kestrova
