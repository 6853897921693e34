// The save game held by another Windows process, opened there with a share
// mode that admits nobody else: the check and the open for the conversion both
// refuse it and nothing is written, until that process lets go.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/conversion/SaveFile.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "tests/core/faults/win32/WindowsHolderProcess.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

class FaultsSaveHeldOpenTest : public testing::TestWithParam<DWORD> {
protected:
    TempDir dir;
    std::string savePath = dir.Path("Save 5.ess");
    Bytes save = BuildSaveGame().bytes;
};

}  // namespace

TEST_P(FaultsSaveHeldOpenTest, NeitherCheckNorOpenGetsThroughAndNothingIsWritten) {
    ASSERT_FALSE(kRanAsHolder);
    WriteFileBytes(savePath, save);
    WindowsHolderProcess other(savePath, GetParam());
    ASSERT_TRUE(other.Holding()) << other.Problem();

    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::CannotOpen);
    CMyFile saveFile;
    FileStatus status;
    EXPECT_FALSE(OpenSaveGame(savePath, saveFile, status));
    EXPECT_FALSE(saveFile.IsOpen());

    EXPECT_EQ(other.Release(), 0u);
    EXPECT_EQ(ReadFileBytes(savePath), save);
    EXPECT_FALSE(PathExists(BackupPath(savePath)));
    // Once it has let go, the same file passes.
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid);
}

// The other process shares with nobody, or with readers and writers: either
// way the program, which shares with nobody itself, is refused.
INSTANTIATE_TEST_SUITE_P(ShareModes, FaultsSaveHeldOpenTest,
                         testing::Values(DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}),
                         [](const testing::TestParamInfo<DWORD>& info) {
                             return info.param == 0 ? "SharesNothing" : "SharesReadAndWrite";
                         });

}  // namespace kestrova
