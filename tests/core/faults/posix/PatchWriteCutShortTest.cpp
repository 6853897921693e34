// The face block's write stopped part way by the system (a file size limit
// that falls inside the block, as a full disk does on a file system that
// writes overwritten blocks anew). The error must reach the caller and the
// save game must not be left with half a new face: what was written of the
// block is put back, so the save game is as it was, and so is its backup.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "tests/core/faults/posix/ChildProcess.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

void ConvertWithLimitAfterBackup(const std::string& savePath, rlim_t sizeLimit, ChildReport& report) {
    std::signal(SIGXFSZ, SIG_IGN);
    CMyFile saveFile;
    FileStatus status;
    if (!OpenSaveGame(savePath, saveFile, status)) {
        report.push_back("save game not opened");
        return;
    }
    const auto noQuestion = [&](const std::string&, const std::string& caption) {
        report.push_back("asked: " + caption);
        return false;
    };
    report.push_back("backup " + std::to_string(BackupSaveFile(savePath, saveFile, noQuestion).outcome));
    // The disk fills up between the backup and the patch.
    const rlimit limit{sizeLimit, sizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        report.push_back("setrlimit refused");
        return;
    }
    try {
        const PatchResult result =
            PatchPlayerFace(saveFile, savePath, status, SampleRaceValues(6), SampleRaceValues(1),
                            BlendMode::AllowRacial, BlendMode::AllowRacial, NameAloneSearch::Allowed);
        report.push_back(result == PatchResult::Found ? "face written" : "face not found");
    } catch (const FileError& error) {
        const bool diskFull = error.Reason().find("the disk is full") != std::string::npos;
        report.push_back(diskFull ? "FileError: disk full" : "FileError: " + error.Reason());
    }
}

}  // namespace

TEST(PatchWriteCutShortTest, ErrorReachesTheCallerAndTheSaveGameIsAsItWas) {
    TempDir dir;
    const std::string savePath = dir.Path("Save 4.ess");
    const SaveGameImage image = BuildSaveGame();
    WriteFileBytes(savePath, image.bytes);

    const ChildOutcome child = RunInChild([&](ChildReport& report) {
        ConvertWithLimitAfterBackup(savePath, image.faceBlockOffset + 100, report);
    });

    ASSERT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.report, (ChildReport{"backup " + std::to_string(BackupResult::Made), "FileError: disk full"}));
    EXPECT_EQ(ReadFileBytes(savePath), image.bytes);
    EXPECT_EQ(ReadFileBytes(BackupPath(savePath)), image.bytes);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 4.ess", "Save 4.ess.kstrv_bak"}));
}

}  // namespace kestrova
