// The backup copy stopped part way by the system itself: a file size limit
// makes write(2) fail with EFBIG, as a full disk would. The save game, and a
// backup already there, must come out unchanged, with no partial copy left.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "tests/core/faults/posix/ChildProcess.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

struct CutShortCase {
    const char* name;
    rlim_t sizeLimit;  // bytes any file of the child may reach
    bool backupExists;
};

void PrintTo(const CutShortCase& cutShort, std::ostream* out) { *out << cutShort.name; }

class BackupCutShortTest : public testing::TestWithParam<CutShortCase> {
protected:
    // Three copy chunks and more, so the limit falls inside the copy.
    static Bytes LargeSaveGame() {
        SaveGameSpec spec;
        spec.trailer.clear();
        for (int i = 0; i < 100000; ++i) {
            spec.trailer.push_back(static_cast<std::uint8_t>(i * 31 + i / 256));
        }
        return BuildSaveGame(spec).bytes;
    }

    TempDir dir;
    std::string savePath = dir.Path("Save 12.ess");
    std::string backupPath = BackupPath(savePath);
    Bytes save = LargeSaveGame();
    Bytes oldBackup = Bytes(5000, 0x42);
};

// Opens the save game and backs it up under the limit, answering Yes.
void BackUpUnderLimit(const std::string& savePath, rlim_t sizeLimit, ChildReport& report) {
    // The error must come back from write(2), not as a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{sizeLimit, sizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        report.push_back("setrlimit refused");
        return;
    }
    CMyFile saveFile;
    FileStatus status;
    if (!OpenSaveGame(savePath, saveFile, status)) {
        report.push_back("save game not opened");
        return;
    }
    const auto answerYes = [&](const std::string&, const std::string& caption) {
        report.push_back("asked: " + caption);
        return true;
    };
    try {
        const BackupResult result = BackupSaveFile(savePath, saveFile, answerYes);
        report.push_back("returned " + std::to_string(result.outcome));
    } catch (const FileError& error) {
        const bool diskFull = error.Reason().find("the disk is full") != std::string::npos;
        report.push_back(diskFull ? "FileError: disk full" : "FileError: " + error.Reason());
    }
}

}  // namespace

TEST_P(BackupCutShortTest, SaveAndOldBackupStayAndNoPartialCopyIsLeft) {
    const CutShortCase& param = GetParam();
    WriteFileBytes(savePath, save);
    if (param.backupExists) {
        WriteFileBytes(backupPath, oldBackup);
    }
    const std::vector<std::string> entriesBefore = FolderEntries(dir.Root());

    const ChildOutcome child =
        RunInChild([&](ChildReport& report) { BackUpUnderLimit(savePath, param.sizeLimit, report); });

    ASSERT_TRUE(child.exitedNormally);
    ChildReport expected;
    if (param.backupExists) {
        expected.push_back("asked: Rewrite confirmation");
    }
    expected.push_back("FileError: disk full");
    EXPECT_EQ(child.report, expected);
    EXPECT_EQ(ReadFileBytes(savePath), save);
    if (param.backupExists) {
        EXPECT_EQ(ReadFileBytes(backupPath), oldBackup);
    }
    EXPECT_EQ(FolderEntries(dir.Root()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Limits, BackupCutShortTest,
                         testing::Values(CutShortCase{"FirstByte", 1, false},
                                         CutShortCase{"AfterOneChunk", 32768, false},
                                         CutShortCase{"InsideSecondChunk", 40000, false},
                                         CutShortCase{"OverExistingBackup", 40000, true}),
                         [](const testing::TestParamInfo<CutShortCase>& info) { return info.param.name; });

}  // namespace kestrova
