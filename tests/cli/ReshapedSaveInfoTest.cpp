// kestrova-convert --info on Kheros's real save game reshaped at the reader's
// buffer edges: a wide screen's screenshot, a long inventory's player's record.
// Each is told whole, as the save game it is.
#include <gtest/gtest.h>

#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/ReshapedRealSave.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

class ReshapedSaveInfoTest : public testing::TestWithParam<ReshapedSave> {};

TEST_P(ReshapedSaveInfoTest, TellsThePlayerRaceAndFaceBlockAndLeavesTheSaveAsItWas) {
    const ReshapedSave& save = GetParam();
    TempDir dir;
    const std::string path = dir.Path("Save325Kheros.ess");
    WriteFileBytes(path, save.bytes);

    const ProgramRun run = RunConverter({"--info", path}, dir.Path("home"));

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    EXPECT_EQ(lines[0], "Save game:  " + path);
    EXPECT_EQ(lines[1], "Player:     Kheros, level 16, in Bruma Fighters Guild");
    EXPECT_EQ(lines[2], "Number:     325");
    EXPECT_EQ(lines[5], "Race:       Argonian (0x00023FE9)");
    // The plugin list stands before the reshaped parts: it reads as the unchanged save's does.
    // A copy of its own, as the converter holds the file it reads for itself alone.
    const TempDir copyFolder;
    const ProgramRun original = RunConverter({"--info", CopyOfRealSave(copyFolder, KherosSave())}, dir.Path("home"));
    const std::vector<std::string> originalLines = OutputLines(original.out);
    ASSERT_EQ(originalLines.size(), 9u) << original.out;
    EXPECT_EQ(originalLines[6].rfind("Plugins:    28: Oblivion.esm, DLCShiveringIsles.esp, ", 0), 0u) << original.out;
    EXPECT_EQ(lines[6], originalLines[6]);
    EXPECT_EQ(lines[7], "Structure:  readable");
    EXPECT_EQ(lines[8], "Face block: at offset " + std::to_string(save.faceBlockOffset) + " (520 bytes)");
    EXPECT_EQ(ReadFileBytes(path), save.bytes);
}

INSTANTIATE_TEST_SUITE_P(AtTheBuffersEdges, ReshapedSaveInfoTest, testing::ValuesIn(ReshapedKherosSaves()),
                         [](const testing::TestParamInfo<ReshapedSave>& info) { return info.param.name; });

}  // namespace

}  // namespace kestrova
