// The save game's folder refuses new files while the save game itself stays
// writable, so its backup cannot be created beside it. The user is asked
// whether to go on without one; Yes patches the save game anyway, No leaves it
// closed and byte for byte as it was. A backup already there is rewritten in
// place instead, when the user may write it and no other program holds it.
//
// Root may create files in any folder whatever its permission bits, so as root
// the conversion runs in a child that has become an unprivileged user, in a
// folder of root's that holds a save game of that user's.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/files/MyFile.h"
#include "tests/core/faults/posix/ChildProcess.h"
#include "tests/core/faults/posix/OtherProcessHolding.h"
#include "tests/core/faults/posix/UnprivilegedUser.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kSkipPrefix[] = "skip: ";
const char kRewriteQuestion[] = "There is already a backup of this file.\nDo you wish to rewrite it?";
const char kNoBackupQuestion[] = "The program was unable to create a backup of your save file.\nDo you wish to continue?";

class RefusingFolder : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder);
        WriteFileBytes(savePath, image.bytes);
        FillFolder();
        if (::geteuid() == 0) {
            // The folders stay root's; the save game becomes the child's.
            ASSERT_EQ(::chmod(dir.Root().c_str(), 0755), 0);
            ASSERT_EQ(::chown(savePath.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        } else {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        }
    }
    void TearDown() override { ::chmod(folder.c_str(), 0755); }
    // Puts more files beside the save game before the folder closes.
    virtual void FillFolder() {}

    // The result page's steps, answering every question with answer.
    ChildOutcome ConvertInChild(bool answer) {
        return RunInChild([&](ChildReport& report) {
            if (!DropPrivileges()) {
                report.push_back(std::string(kSkipPrefix) + "cannot become an unprivileged user here");
                return;
            }
            if (::access(savePath.c_str(), R_OK | W_OK) != 0) {
                report.push_back(std::string(kSkipPrefix) + "the unprivileged user cannot reach " + savePath);
                return;
            }
            if (!RefusesNewFiles(folder)) {
                report.push_back(std::string(kSkipPrefix) + "this user may create files in any folder");
                return;
            }
            CMyFile saveFile;
            FileStatus status;
            if (!OpenSaveGame(savePath, saveFile, status)) {
                report.push_back("save game not opened");
                return;
            }
            const BackupResult backup = BackupSaveFile(savePath, saveFile, [&](const std::string& text, const std::string& caption) {
                report.push_back("asked: " + caption + ": " + text);
                return answer;
            });
            report.push_back("backup " + std::to_string(backup.outcome) + (saveFile.IsOpen() ? ", save open" : ", save closed"));
            if (backup.outcome == BackupResult::NotMade) {
                const PatchResult patch =
                    PatchPlayerFace(saveFile, savePath, status, faceGen, race, BlendMode::AllowRacial,
                                    BlendMode::ForceFaceGen, NameAloneSearch::Allowed);
                report.push_back(patch == PatchResult::Found ? "face written" : "face not found");
            }
        });
    }

    TempDir dir;
    std::string folder = dir.Path("Saves");
    std::string savePath = folder + "/Save 3.ess";
    SaveGameImage image = BuildSaveGame();
    FaceValues faceGen = SampleRaceValues(6);
    FaceValues race = SampleRaceValues(2);
};

class BackupFolderRefusedTest : public RefusingFolder, public testing::WithParamInterface<bool> {};

struct ExistingBackupCase {
    const char* name;
    mode_t mode;                     // of the backup, which belongs to the converting user
    std::optional<HoldLock> heldBy;  // a lock another process holds on it
    bool rewritten;
    bool testOpenRefused;  // the lock keeps even the look at the backup out
};

void PrintTo(const ExistingBackupCase& existing, std::ostream* out) { *out << existing.name; }

class BackupInRefusingFolderTest : public RefusingFolder, public testing::WithParamInterface<ExistingBackupCase> {
protected:
    void FillFolder() override {
        WriteFileBytes(backupPath, oldBackup);
        ASSERT_EQ(::chmod(backupPath.c_str(), GetParam().mode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(backupPath.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
        }
    }

    std::string backupPath = BackupPath(savePath);
    Bytes oldBackup = Bytes(5000, 0x42);  // longer than the save game
};

ino_t FileNumber(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

TEST_P(BackupFolderRefusedTest, UserIsAskedAndTheAnswerDecides) {
    const bool goOn = GetParam();
    const ChildOutcome child = ConvertInChild(goOn);

    ASSERT_TRUE(child.exitedNormally);
    ASSERT_FALSE(child.report.empty());
    if (child.report[0].rfind(kSkipPrefix, 0) == 0) {
        GTEST_SKIP() << child.report[0].substr(sizeof kSkipPrefix - 1);
    }
    const std::string question = std::string("asked: Error: ") + kNoBackupQuestion;
    if (goOn) {
        EXPECT_EQ(child.report, (ChildReport{question, "backup " + std::to_string(BackupResult::NotMade) + ", save open",
                                             "face written"}));
        FaceValues written = faceGen;
        for (int i = kShapeValueCount; i < kFaceValueCount; ++i) {
            written[i] = faceGen[i] - race[i];
        }
        Bytes expected = image.bytes;
        const Bytes block = EncodeFaceBlock(written);
        std::copy(block.begin(), block.end(), expected.begin() + static_cast<std::ptrdiff_t>(image.faceBlockOffset));
        EXPECT_EQ(ReadFileBytes(savePath), expected);
    } else {
        EXPECT_EQ(child.report,
                  (ChildReport{question, "backup " + std::to_string(BackupResult::Abandon) + ", save closed"}));
        EXPECT_EQ(ReadFileBytes(savePath), image.bytes);
    }
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Save 3.ess"});
}

INSTANTIATE_TEST_SUITE_P(Answers, BackupFolderRefusedTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Yes" : "No"; });

TEST_P(BackupInRefusingFolderTest, ExistingBackupIsRewrittenInPlaceOnlyWhenItMayBeWritten) {
    const ExistingBackupCase& param = GetParam();
    const ino_t fileNumber = FileNumber(backupPath);
    std::optional<OtherProcessHolding> other;
    if (param.heldBy) {
        other.emplace(backupPath, *param.heldBy);
        ASSERT_TRUE(other->Holding());
    }
    const ChildOutcome child = ConvertInChild(true);
    if (other) {
        other->Release();
    }

    ASSERT_TRUE(child.exitedNormally);
    ASSERT_FALSE(child.report.empty());
    if (child.report[0].rfind(kSkipPrefix, 0) == 0) {
        GTEST_SKIP() << child.report[0].substr(sizeof kSkipPrefix - 1);
    }
    ChildReport expected;
    if (!param.testOpenRefused) {
        expected.push_back(std::string("asked: Rewrite confirmation: ") + kRewriteQuestion);
    }
    if (param.rewritten) {
        expected.push_back("backup " + std::to_string(BackupResult::Made) + ", save open");
    } else {
        expected.push_back(std::string("asked: Error: ") + kNoBackupQuestion);
        expected.push_back("backup " + std::to_string(BackupResult::NotMade) + ", save open");
        expected.push_back("face written");
    }
    EXPECT_EQ(child.report, expected);
    EXPECT_EQ(ReadFileBytes(backupPath), param.rewritten ? image.bytes : oldBackup);
    EXPECT_EQ(FileNumber(backupPath), fileNumber) << "the backup is still the same file";
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"Save 3.ess", "Save 3.ess.kstrv_bak"}));
}

INSTANTIATE_TEST_SUITE_P(
    Backups, BackupInRefusingFolderTest,
    testing::Values(ExistingBackupCase{"Writable", 0644, std::nullopt, true, false},
                    ExistingBackupCase{"ReadOnly", 0444, std::nullopt, false, false},
                    ExistingBackupCase{"LockedWithFlock", 0644, HoldLock::FlockExclusive, false, true},
                    ExistingBackupCase{"LockedWithRecordLock", 0644, HoldLock::RecordLockWholeFile, false, false}),
    [](const testing::TestParamInfo<ExistingBackupCase>& info) { return info.param.name; });

}  // namespace kestrova
