// --info over several save games ends with the exit code of the first one that
// could not be told, whichever fail after it: a read error (/proc/self/mem,
// whose first page is never mapped, fails to read with EIO) and a save game
// that does not open, in either order, between save games that are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const char kReadFails[] = "/proc/self/mem";

TEST(SaveInfoFirstFailureTest, EndsWithTheCodeOfTheFirstSaveThatCouldNotBeTold) {
    TempDir dir;
    const std::string good = dir.Path("good.ess"), missing = dir.Path("missing.ess");
    WriteFileBytes(good, BuildSaveGame().bytes);
    const struct {
        std::vector<std::string> saves;
        ExitCode code;
    } cases[] = {
        {{good, kReadFails, good, missing, good}, ExitCode::FileError},
        {{good, missing, good, kReadFails, good}, ExitCode::SaveGame},
    };
    // The line on standard error for a save game that could not be told.
    const auto Line = [&](const std::string& save) {
        return "kestrova-convert: " + save + ": " +
               (save == missing ? "Unable to open file."
                                : "The operation could not be completed: read failed: Input/output error") +
               "\n";
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE(c.saves[1] + (json ? " first, in JSON" : " first"));
            std::vector<std::string> arguments = {"--info"};
            if (json) arguments.push_back("--json");
            arguments.insert(arguments.end(), c.saves.begin(), c.saves.end());
            const ProgramRun run = RunConverter(arguments, dir.Path("home"));
            EXPECT_EQ(run.exitCode, static_cast<int>(c.code)) << run.err;
            EXPECT_EQ(run.err, Line(c.saves[1]) + Line(c.saves[3]));
        }
    }
}

}  // namespace

}  // namespace kestrova
