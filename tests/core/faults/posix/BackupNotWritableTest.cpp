// A backup already there that the user may not write, in a folder where the
// user may create files: renaming the new copy over it would replace it, so it
// counts as a backup that cannot be made. One of another owner that the user
// may write is replaced as usual.
//
// The conversion runs in a child that, when the test runs as root, has become
// an unprivileged user: root may write every file. Only root can give a file
// to another owner, so those cases are skipped for other users.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "core/conversion/SaveFile.h"
#include "core/files/MyFile.h"
#include "tests/core/faults/posix/ChildProcess.h"
#include "tests/core/faults/posix/UnprivilegedUser.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kSkipPrefix[] = "skip: ";
const char kRewriteQuestion[] =
    "asked: Rewrite confirmation: There is already a backup of this file.\nDo you wish to rewrite it?";
const char kNoBackupQuestion[] =
    "asked: Error: The program was unable to create a backup of your save file.\nDo you wish to continue?";

struct NotOursCase {
    const char* name;
    bool anotherOwner;  // root's, seen from the unprivileged user; else the user's own
    mode_t mode;
    bool replaced;
};

void PrintTo(const NotOursCase& backup, std::ostream* out) { *out << backup.name; }

class BackupNotWritableTest : public testing::TestWithParam<NotOursCase> {
protected:
    void SetUp() override {
        const bool root = ::geteuid() == 0;
        if (GetParam().anotherOwner && !root) {
            GTEST_SKIP() << "only root can give the backup to another owner";
        }
        std::filesystem::create_directory(folder);
        WriteFileBytes(savePath, save);
        WriteFileBytes(backupPath, oldBackup);
        ASSERT_EQ(::chmod(backupPath.c_str(), GetParam().mode), 0);
        if (root) {
            // The folder and the save game are the child's; the backup is root's or the child's.
            ASSERT_EQ(::chmod(dir.Root().c_str(), 0755), 0);
            ASSERT_EQ(::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
            ASSERT_EQ(::chown(savePath.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
            if (!GetParam().anotherOwner) {
                ASSERT_EQ(::chown(backupPath.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
            }
        }
    }

    // Opens and backs up the save game as the unprivileged user, answering Yes.
    ChildOutcome BackUpInChild() {
        return RunInChild([&](ChildReport& report) {
            if (!DropPrivileges()) {
                report.push_back(std::string(kSkipPrefix) + "cannot become an unprivileged user here");
                return;
            }
            if (RefusesNewFiles(folder)) {
                report.push_back(std::string(kSkipPrefix) + "the unprivileged user cannot create files in " + folder);
                return;
            }
            CMyFile saveFile;
            FileStatus status;
            if (!OpenSaveGame(savePath, saveFile, status)) {
                report.push_back("save game not opened");
                return;
            }
            const BackupResult backup =
                BackupSaveFile(savePath, saveFile, [&](const std::string& text, const std::string& caption) {
                    report.push_back("asked: " + caption + ": " + text);
                    return true;
                });
            report.push_back("backup " + std::to_string(backup.outcome) +
                             (saveFile.IsOpen() ? ", save open" : ", save closed"));
        });
    }

    TempDir dir;
    std::string folder = dir.Path("Saves");
    std::string savePath = folder + "/Save 8.ess";
    std::string backupPath = BackupPath(savePath);
    Bytes save = BuildSaveGame().bytes;
    Bytes oldBackup = Bytes(5000, 0x42);
};

}  // namespace

TEST_P(BackupNotWritableTest, BackupIsReplacedOnlyWhenTheUserMayWriteIt) {
    const ChildOutcome child = BackUpInChild();

    ASSERT_TRUE(child.exitedNormally);
    ASSERT_FALSE(child.report.empty());
    if (child.report[0].rfind(kSkipPrefix, 0) == 0) {
        GTEST_SKIP() << child.report[0].substr(sizeof kSkipPrefix - 1);
    }
    if (GetParam().replaced) {
        EXPECT_EQ(child.report,
                  (ChildReport{kRewriteQuestion, "backup " + std::to_string(BackupResult::Made) + ", save open"}));
        EXPECT_EQ(ReadFileBytes(backupPath), save);
    } else {
        EXPECT_EQ(child.report, (ChildReport{kRewriteQuestion, kNoBackupQuestion,
                                             "backup " + std::to_string(BackupResult::NotMade) + ", save open"}));
        EXPECT_EQ(ReadFileBytes(backupPath), oldBackup);
    }
    EXPECT_EQ(ReadFileBytes(savePath), save);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"Save 8.ess", "Save 8.ess.kstrv_bak"}));
}

INSTANTIATE_TEST_SUITE_P(Backups, BackupNotWritableTest,
                         testing::Values(NotOursCase{"AnotherOwnersReadableOnly", true, 0644, false},
                                         NotOursCase{"OwnReadOnly", false, 0444, false},
                                         NotOursCase{"AnotherOwnersWritableByAll", true, 0666, true}),
                         [](const testing::TestParamInfo<NotOursCase>& info) { return info.param.name; });

}  // namespace kestrova
