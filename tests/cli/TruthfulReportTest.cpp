// What the converter says is what the files hold: one line per failure
// whatever a path holds, and a save game's header read as the face patch reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kRace[] = "Kestrova Highlander";

class TruthfulReportTest : public testing::Test {
protected:
    TruthfulReportTest() {
        WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(4)));
        WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, SampleRaceValues(3))}));
    }

    ProgramRun Run(const std::string& face, const std::string& save, const std::vector<std::string>& more = {}) const {
        std::vector<std::string> arguments = {"--face", face, "--race", kRace, "--plugin", dir.Path("races.esp"),
                                              "--save", save};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunProgram(OwnFolder() + KESTROVA_CONVERT_PATH, arguments, 60);
    }

    TempDir dir;
};

TEST_F(TruthfulReportTest, AFailureIsOneLineWhateverThePathHolds) {
    struct Case {
        const char* name;
        std::string path, shown;
    };
    const Case cases[] = {
        {"a line break", "two\nlines.fg", "two\\nlines.fg"},
        {"a carriage return", "back\rover.fg", "back\\rover.fg"},
        {"a tab and an escape", "tab\tand\x1b[2Jclear.fg", "tab\\tand\\x1b[2Jclear.fg"},
        {"a C1 control", "next\xC2\x85line.fg", "next\\u0085line.fg"},
        {"letters beyond ASCII",
         "Gr\xC3\xBC\xC3\x9F"
         "e.fg",
         "Gr\xC3\xBC\xC3\x9F"
         "e.fg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Run(dir.Path(c.path), dir.Path("save.ess"));
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::FaceFile));
        EXPECT_EQ(run.err, "kestrova-convert: " + dir.Path(c.shown) + ": Unable to open file.\n");
    }
}

TEST_F(TruthfulReportTest, AnUnknownOptionHoldingALineBreakIsOneLineToo) {
    const ProgramRun run = RunProgram(OwnFolder() + KESTROVA_CONVERT_PATH, {"--fa\nce"}, 60);
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Usage));
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("--fa\\nce"), std::string::npos) << run.err;
}

// A length byte of 0 announces a name of 255 bytes to the face patch that
// --by-name allows; the header that follows holds a short name instead, so it
// cannot be told.
TEST_F(TruthfulReportTest, AHeaderWhoseNameDoesNotFitItsLengthByteIsNotTold) {
    Bytes save = BuildSaveGame().bytes;
    save[kSaveLengthByteOffset] = 0;
    WriteFileBytes(dir.Path("save.ess"), save);
    const ProgramRun run = Run(dir.Path("face.fg"), dir.Path("save.ess"), {"--by-name"});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::FaceNotFound)) << run.out << run.err;
    EXPECT_NE(run.out.find("Player:     not told: the header is not readable\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("25931"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(dir.Path("save.ess")), save);
}

// A name of 255 bytes does not fit a length byte that counts its zero too (the
// byte wraps to 0): the header is not told rather than misread, and the face
// patch, which reads 0 as 255, still finds the face by the name alone with --by-name.
TEST_F(TruthfulReportTest, APlayerOf255BytesIsNotMisreadAndTheFaceIsFoundByTheNameAlone) {
    SaveGameSpec spec;
    spec.playerName = std::string(255, 'Q');
    spec.playerLevel = 40;
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    const ProgramRun run = Run(dir.Path("face.fg"), dir.Path("save.ess"), {"--by-name"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Player:     not told: the header is not readable\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("the face block is found by the player's name alone\n"), std::string::npos) << run.out;
}

// A player's name is the save game's, not ours: its control characters are written out too.
TEST_F(TruthfulReportTest, APlayerNameHoldingControlCharactersStaysOnItsLine) {
    SaveGameSpec spec;
    spec.playerName = "Tern\n\x1b[31mRed";
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    const ProgramRun run = Run(dir.Path("face.fg"), dir.Path("save.ess"));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Player:     Tern\\n\\x1b[31mRed, level 12, in Weynon Priory\n"), std::string::npos)
        << run.out;
}

}  // namespace

}  // namespace kestrova
