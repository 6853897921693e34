/*
 * Plans the conversion of a save in a temporary directory, then carries it out, and compares whole
 * files before and after. PlanSave opens the save and returns a step that holds it unshared; the
 * first test covers what the step reports for good, damaged and absent files. The later tests hand
 * the same step to CarryOutPlan, which converts the save and leaves it closed. The step must stay
 * alive until then, and the save is read back only once it has been let go.
 */
#include "core/plan/SaveStep.h"

#include <gtest/gtest.h>

#include <string>

#include "core/conversion/SaveFile.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/plan/PlanExecution.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

bool OpensElsewhere(const std::string& path) {
    CMyFile other;
    return other.Open(path, CMyFile::Mode::Read);
}

ConversionPlan PlanFor(const std::string& savePath) {
    ConversionPlan plan;
    plan.faceGenValues = FaceGenValuesOf(SampleCoefficients(4));
    plan.raceValues = SampleRaceValues(7);
    plan.shapeMode = BlendMode::ForceFaceGen;
    plan.toneMode = BlendMode::AllowRacial;
    plan.saveFilePath = savePath;
    return plan;
}

// Damaged: the structure is not readable (the world spaces' count is off).
enum class Save { Readable, Damaged, WithoutFace, NoSaveGame, Missing };

struct SaveCase {
    // Ends the test's name: gtest accepts only letters, digits and underscores there, and no name
    // twice.
    const char* name;
    Save save;
    NameAloneSearch nameAlone;
    SaveStepOutcome outcome;
    bool held;  // the file stays open, without sharing
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SaveCase;
// without it a failure would show the struct as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SaveStepTest : public testing::TestWithParam<SaveCase> {};

}  // namespace

TEST_P(SaveStepTest, TellsWhatTheConversionWouldMeetAndHoldsTheSaveItOpened) {
    const SaveCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    Bytes bytes = BuildSaveGame().bytes;
    // One byte changes, 12 from the end, and the length stays the same, so the file still opens
    // and still begins as a save game.
    if (c.save == Save::Damaged) ++bytes[bytes.size() - 12];
    if (c.save == Save::WithoutFace) {
        // The header is good but 700 filler bytes follow it, so even a search by the name alone
        // finds no face.
        bytes = BuildSaveGameHeader("Kestrova Tern", 14);
        bytes.insert(bytes.end(), 700, 0xEE);
    }
    if (c.save == Save::NoSaveGame) bytes = Bytes(400, 'x');
    if (c.save != Save::Missing) WriteFileBytes(path, bytes);

    ConversionPlan plan = PlanFor(path);
    plan.nameAlone = c.nameAlone;
    {
        // The inner scope ends the step's life before the checks below, which need the file
        // released.
        const SaveStep step = PlanSave(plan);
        EXPECT_EQ(step.outcome, c.outcome);
        EXPECT_EQ(step.save.IsOpen(), c.held);
        // Left out for a missing file: OpensElsewhere would give false there while !c.held is
        // true.
        if (c.save != Save::Missing) EXPECT_EQ(OpensElsewhere(path), !c.held);
    }
    if (c.save != Save::Missing) {
        EXPECT_TRUE(OpensElsewhere(path)) << "let go with the step";
        EXPECT_EQ(ReadFileBytes(path), bytes);
    }
    EXPECT_FALSE(PathExists(BackupPath(path)));
}

constexpr NameAloneSearch kRefused = NameAloneSearch::Refused;
constexpr NameAloneSearch kAllowed = NameAloneSearch::Allowed;

// The same damaged bytes appear twice: with the name-alone search refused the outcome is Damaged,
// with it allowed it is Planned. A save that opens stays held whatever the outcome; only the
// missing file leaves nothing open.
INSTANTIATE_TEST_SUITE_P(
    Saves, SaveStepTest,
    testing::Values(SaveCase{"AReadableSave", Save::Readable, kRefused, SaveStepOutcome::Planned, true},
                    SaveCase{"ADamagedSaveRefused", Save::Damaged, kRefused, SaveStepOutcome::Damaged, true},
                    SaveCase{"ADamagedSaveByTheNameAlone", Save::Damaged, kAllowed, SaveStepOutcome::Planned, true},
                    SaveCase{"ASaveWithoutAFaceBlock", Save::WithoutFace, kAllowed, SaveStepOutcome::FaceNotFound,
                             true},
                    SaveCase{"AFileThatIsNoSaveGame", Save::NoSaveGame, kRefused, SaveStepOutcome::NotSaveGame, true},
                    SaveCase{"NoFile", Save::Missing, kRefused, SaveStepOutcome::CannotOpen, false}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// What was checked is what is converted: no other program gets the save
// between the two, and the face goes where the step found it.
TEST(PlanExecutionTest, ConvertsTheSaveHeldSinceItsStepWithThePlansFaceAndModes) {
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    const SaveGameImage image = BuildSaveGame();
    WriteFileBytes(path, image.bytes);
    const ConversionPlan plan = PlanFor(path);

    SaveStep step = PlanSave(plan);
    ASSERT_EQ(step.outcome, SaveStepOutcome::Planned);
    EXPECT_EQ(step.block.offset, image.faceBlockOffset);
    EXPECT_EQ(MatchOf(plan, step), RaceMatch::Unknown);
    WriteFileBytes(dir.Path("other.ess"), image.bytes);
    EXPECT_FALSE(OpensElsewhere(path));

    NoBackupQuestions questions;
    const ConversionResult result = CarryOutPlan(plan, step, questions);
    ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failedFile << ": " << result.failureReason;
    // The step is still in scope here, so it is CarryOutPlan that closed the save, not the step's
    // end.
    EXPECT_FALSE(step.save.IsOpen());
    // The whole file is compared, so a byte changed outside the face block fails as well.
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(image, BlendedFace({}, plan.faceGenValues, plan.raceValues,
                                                                    plan.shapeMode, plan.toneMode)));
    EXPECT_EQ(ReadFileBytes(BackupPath(path)), image.bytes);
}

// The undo: the backup taken as the face is kept as it is, unasked.
TEST(PlanExecutionTest, KeepsTheBackupThatIsTheFaceWithoutAskingToRewriteIt) {
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    const SaveGameImage image = BuildSaveGame();
    WriteFileBytes(path, image.bytes);
    WriteFileBytes(BackupPath(path), image.bytes);
    ConversionPlan plan = PlanFor(path);
    plan.faceFilePath = BackupPath(path);
    plan.faceSave = FaceSave{SampleRaceValues(2), plan.raceValues};
    // PlanFor already forces the shape; with the tone forced too, no racial values are blended in,
    // so the expected block is SampleRaceValues(2) itself.
    plan.toneMode = BlendMode::ForceFaceGen;

    SaveStep step = PlanSave(plan);
    NoBackupQuestions questions;
    const ConversionResult result = CarryOutPlan(plan, step, questions);
    ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failedFile << ": " << result.failureReason;
    ASSERT_TRUE(result.backup);
    EXPECT_EQ(result.backup->outcome, BackupResult::NotMade);
    EXPECT_EQ(ReadFileBytes(BackupPath(path)), image.bytes);
    // The same race, "facegen" throughout: the block is the face save's, bit for bit.
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(image, SampleRaceValues(2)));
}

}  // namespace kestrova
