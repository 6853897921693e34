// A damaged save game (its structure not readable) as a player meets it: the
// real save cut short or with its name's length byte changed. The converter
// stops with the reason before anything is written, in a dry run too;
// --by-name converts it with the face found by the player's name alone, as
// the report says.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/cli/JsonReading.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FolderSnapshot.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// The constructor writes this name into the plugin's race record and Run passes it to --race, so
// both sides must use the same text.
const char kRace[] = "Kestrova Highlander";
const Bytes kTexture = {0xFF, 0xD8, 0x10, 0x20, 0x30, 0xFF, 0xD9};

// The damage edits the save's bytes in memory before the file is written. The problem text is then
// expected word for word in the refusal, in the JSON report and in the report of a --by-name run.
struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* problem;           // the save reader's
    std::uint64_t nameAloneBlock;  // where the name alone leads
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in a
// failure.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

std::vector<DamageCase> DamageCases() {
    // Both cuts expect the block's true offset, as the cuts lie behind it. The block starts at
    // 145940 and takes 520 bytes, so it ends at 146460, and a save cut to 146493 bytes still holds
    // it whole.
    const std::uint64_t face = KherosSave().faceBlockOffset;
    return {
        {"CutShortByOneByte", [](Bytes& save) { save.pop_back(); },
         "the world spaces do not end at the end of the file", face},
        {"CutInsideTheChangeRecords", [](Bytes& save) { save.resize(146493); },
         "the form ID array would lie past the end of the file", face},
        // The header's name becomes "K", which the name alone finds in two
        // other change records.
        {"NameLengthByteDamaged", [](Bytes& save) { save.at(42) = 2; },
         "its header is not readable", 2039036},
    };
}

class ConverterDamagedSaveTest : public testing::TestWithParam<DamageCase> {
protected:
    // The field original takes the damaged bytes, not the real save's, because "unchanged" and
    // "backed up" are measured against what lay on the disk before the run. Naming the race
    // together with its plugin keeps its lookup independent of the save's structure.
    ConverterDamagedSaveTest() {
        original = ReadFileBytes(RealSavePath(KherosSave()));
        GetParam().damage(original);
        WriteFileBytes(save, original);
        WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(coefficients, kTexture));
        WriteFileBytes(dir.Path("races.esp"), BuildPlugin({RaceRecord(kRace, raceValues)}));
    }

    ProgramRun Run(const std::vector<std::string>& more) const {
        std::vector<std::string> arguments = {"--face",    dir.Path("face.fg"),   "--race", kRace,
                                              "--plugin",  dir.Path("races.esp"), "--save", save,
                                              "--texture", dir.Path("face.jpg")};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunConverter(arguments, dir.Path("home"));
    }

    // The whole text expected on standard error, line end included. The JSON test cuts its message
    // out of this same text, so a change of wording is made in one place.
    std::string Refusal() const {
        return "kestrova-convert: " + save + ": the save game is damaged: " + GetParam().problem +
               ". Nothing was written; --by-name writes the face where the player's name alone leads.\n";
    }

    // Declared before save, whose initialiser calls dir.Path; members are initialised in the order
    // of their declaration.
    TempDir dir;
    std::string save = dir.Path("Save325Kheros.ess");
    Bytes original;
    const FaceCoefficients coefficients = SampleCoefficients(3);
    const FaceValues raceValues = SampleRaceValues(5);
};

TEST_P(ConverterDamagedSaveTest, StopsWithTheReasonAndLeavesEveryFileAsItWas) {
    const FolderSnapshot before = TakeFolderSnapshot(dir.Root());
    for (const std::vector<std::string>& more : std::vector<std::vector<std::string>>{{}, {"--dry-run"}}) {
        SCOPED_TRACE(more.empty() ? "conversion" : "dry run");
        const ProgramRun run = Run(more);
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveGame)) << run.out << run.err;
        EXPECT_EQ(run.err, Refusal());
        // Only standard output is searched here, since the refusal on standard error itself
        // contains "name alone".
        EXPECT_EQ(run.out.find("in order"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("name alone"), std::string::npos) << run.out;
        EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
    }
}

TEST_P(ConverterDamagedSaveTest, TellsTheReasonInJson) {
    const ProgramRun run = Run({"--json"});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveGame)) << run.out << run.err;
    const Json report = ParseJson(run.out);
    EXPECT_EQ(report["exitCode"].Integer(), static_cast<int>(ExitCode::SaveGame));
    EXPECT_EQ(report["file"].Text(), save);
    // The report gives the path under "file", so its message begins where the refusal's program
    // name and path end. It has no line end, hence the one added for the comparison.
    EXPECT_EQ(report["message"].Text() + "\n", Refusal().substr(Refusal().find("the save game is damaged")));
    EXPECT_FALSE(report["structure"]["readable"].boolean);
    EXPECT_EQ(report["structure"]["problem"].Text(), GetParam().problem);
    EXPECT_FALSE(report.Has("faceBlockOffset"));
    EXPECT_EQ(ReadFileBytes(save), original);
}

TEST_P(ConverterDamagedSaveTest, ByNameWritesTheFaceWhereTheNameAloneLeadsAndSaysSo) {
    const std::string notChecked = std::string("Structure:  not checked, as it is not readable (") +
                                   GetParam().problem + "): the face block is found by the player's name alone";
    const std::string faceLine = "Face block: at offset " + std::to_string(GetParam().nameAloneBlock) + " (520 bytes)";

    const ProgramRun dryRun = Run({"--by-name", "--dry-run"});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.out << dryRun.err;
    // The dry run must leave the save as it was, as the JSON run and the real conversion below
    // start from the same file.
    EXPECT_EQ(ReadFileBytes(save), original);
    const ProgramRun json = Run({"--by-name", "--dry-run", "--json"});
    const Json report = ParseJson(json.out);
    EXPECT_FALSE(report["structure"]["readable"].boolean);
    EXPECT_EQ(report["structure"]["problem"].Text(), GetParam().problem);
    EXPECT_EQ(report["faceBlockOffset"].Integer(), static_cast<std::int64_t>(GetParam().nameAloneBlock));

    const ProgramRun run = Run({"--by-name"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const ProgramRun* each : {&dryRun, &run}) {
        const std::vector<std::string> lines = OutputLines(each->out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), notChecked), lines.end()) << each->out;
        EXPECT_NE(std::find(lines.begin(), lines.end(), faceLine), lines.end()) << each->out;
    }
    // Just the two fields set here are filled in: the damaged bytes and the offset where the name
    // alone leads. With the damaged name that is 2039036, so the expected file has the face there
    // and the player's own block untouched.
    SaveGameImage expected;
    expected.bytes = original;
    expected.faceBlockOffset = GetParam().nameAloneBlock;
    // The current face is given as zeros and both modes are ForceFaceGen, so the expected block
    // owes nothing to the values that the save held.
    EXPECT_EQ(ReadFileBytes(save),
              WithFaceBlock(expected, BlendedFace({}, FaceGenValuesOf(coefficients), raceValues,
                                                  BlendMode::ForceFaceGen, BlendMode::ForceFaceGen)));
    // The backup has to hold the damaged save byte for byte; the conversion must not repair or
    // shorten it.
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
    EXPECT_EQ(ReadFileBytes(dir.Path("face.jpg")), kTexture);
}

INSTANTIATE_TEST_SUITE_P(RealSave, ConverterDamagedSaveTest, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
