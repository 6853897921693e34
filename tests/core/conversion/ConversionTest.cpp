// One whole conversion, from opening the save game to dating its backup, for
// every outcome it can have.
#include "core/conversion/Conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/files/FileError.h"
#include "core/files/FileStatus.h"
#include "tests/fixtures/FileStatusOf.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// 2006-03-20 12:00:00 UTC, whole seconds.
constexpr std::int64_t kOldTime = 1142856000;

enum class Question { Rewrite, GoOn };

// Answers from a script and notes which questions came, in order.
class ScriptedQuestions : public BackupQuestions {
public:
    // The answers are used up from first to last; with an empty list, the first question already
    // fails the test.
    explicit ScriptedQuestions(std::vector<bool> answers) : m_answers(std::move(answers)) {}

    bool RewriteBackup(const std::string& text, const std::string& caption) override {
        EXPECT_EQ(text, kRewriteBackupQuestion);
        EXPECT_EQ(caption, kRewriteBackupCaption);
        return Answer(Question::Rewrite);
    }
    bool GoOnWithoutBackup(const std::string& text, const std::string& caption) override {
        EXPECT_EQ(text, kNoBackupPossibleQuestion);
        EXPECT_EQ(caption, kNoBackupPossibleCaption);
        return Answer(Question::GoOn);
    }

    // Filled before the script is looked at, so a question without an answer is listed too.
    std::vector<Question> asked;

private:
    // With the answers {true}, the first question gets true and moves m_next to 1; a second finds
    // 1 >= 1, fails the test and gets false, so the conversion can still run to its end. Answers
    // left over are not reported here: the comparison of the asked list shows a question that
    // never came.
    bool Answer(Question question) {
        asked.push_back(question);
        if (m_next >= m_answers.size()) {
            ADD_FAILURE() << "a question that was not expected";
            return false;
        }
        return m_answers[m_next++];
    }
    std::vector<bool> m_answers;
    std::size_t m_next = 0;
};

// Damaged: the structure is not readable (the world spaces' count is off), the
// face where the player's name alone leads.
enum class Save { WithFace, Damaged, WithoutFace, NameTooEarly, Missing };
// What lies under the backup's name beforehand. An old backup brings the question whether to
// rewrite it; a folder makes a backup impossible and brings the question whether to go on without
// one. A free name brings neither.
enum class BackupPlace { Free, OldBackup, Folder };

// The fields up to answers set the scene, those from asked on are what must come of it.
// backupOutcome is compared only when backupStepRan is true, so in the other rows its value has no
// effect.
struct Case {
    const char* name;
    Save save;
    NameAloneSearch nameAlone;
    BackupPlace place;
    std::vector<bool> answers;
    std::vector<Question> asked;
    ConversionOutcome outcome;
    bool backupStepRan;
    BackupResult::Outcome backupOutcome;
    bool patched;           // the save game holds the new face afterwards
    bool backupIsTheSave;   // the backup file holds the save game as it was
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Three bytes that no save game built here equals, so an old backup that was kept can be told from
// one that was rewritten.
const Bytes kOldBackup = {7, 7, 7};

// Missing gets the same bytes as WithoutFace, but the test never writes them to disk.
Bytes SaveBytes(Save save) {
    if (save == Save::WithFace) return BuildSaveGame().bytes;
    if (save == Save::Damaged) {
        Bytes bytes = BuildSaveGame().bytes;
        // Raises the lowest byte of the count by one. The length stays the same, so the face block
        // keeps the offset it has in the undamaged save game, which Patched relies on.
        ++bytes[bytes.size() - 12];
        return bytes;
    }
    // The 14 is the 13 characters of "Kestrova Tern" and the zero byte after them.
    Bytes bytes = BuildSaveGameHeader("Kestrova Tern", 14);
    if (save == Save::NameTooEarly) {
        // The name comes again too near the start for a face block before it.
        bytes.insert(bytes.end(), 10, 0xEE);
        AppendStoredName(bytes, "Kestrova Tern");
        AppendText(bytes, "NPC_");
    }
    // The filler holds no copy of the name, so in WithoutFace nothing after the header can lead to
    // a face.
    bytes.insert(bytes.end(), 700, 0xEE);
    return bytes;
}

class ConvertSaveGameTest : public testing::TestWithParam<Case> {
protected:
    // Both values and their difference are exact in binary, so the expected block can be compared
    // byte for byte.
    ConvertSaveGameTest() {
        faceGenValues.fill(1.5f);
        raceValues.fill(0.25f);
    }

    // With ForceFaceGen the race's value is taken off the FaceGen value: 1.5 - 0.25 gives the 1.25
    // expected in every place. The offset comes from a fresh undamaged save game, so this holds
    // for WithFace and Damaged only; the saves made of a header and filler have no block there.
    Bytes Patched(const Bytes& original) const {
        FaceValues written;
        written.fill(1.25f);
        const Bytes block = EncodeFaceBlock(written);
        Bytes bytes = original;
        const auto at = static_cast<std::ptrdiff_t>(BuildSaveGame().faceBlockOffset);
        std::copy(block.begin(), block.end(), bytes.begin() + at);
        return bytes;
    }

    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    // Spelled out instead of taken from the code under test, so a changed suffix fails here.
    const std::string backupPath = savePath + ".kstrv_bak";
    FaceValues faceGenValues, raceValues;
};

TEST_P(ConvertSaveGameTest, GivesOneOutcomeAndLeavesTheFilesAsItSays) {
    const Case& c = GetParam();
    const Bytes original = SaveBytes(c.save);
    if (c.save != Save::Missing) {
        WriteFileBytes(savePath, original);
        FileStatus old;
        // Set after the bytes are written, since writing gives the file the current time. The old
        // time lets the checks below tell a date that was carried over from one that the
        // conversion left behind.
        old.lastWriteTime = kOldTime;
        ApplyFileStatus(savePath, old);
    }
    if (c.place == BackupPlace::OldBackup) WriteFileBytes(backupPath, kOldBackup);
    if (c.place == BackupPlace::Folder) std::filesystem::create_directory(backupPath);

    ScriptedQuestions questions(c.answers);
    const ConversionResult result = ConvertSaveGame(savePath, faceGenValues, raceValues, BlendMode::ForceFaceGen,
                                                    BlendMode::ForceFaceGen, c.nameAlone, questions);

    EXPECT_EQ(result.outcome, c.outcome);
    // The problem is reported only when it stopped the conversion: a damaged save game converted
    // by the name alone has an empty text here.
    EXPECT_EQ(result.structureProblem,
              c.outcome == ConversionOutcome::SaveDamaged ? "the world spaces do not end at the end of the file" : "");
    EXPECT_EQ(questions.asked, c.asked);
    // Ends the test on a mismatch, as the lines below read through the backup's result.
    ASSERT_EQ(result.backup.has_value(), c.backupStepRan);
    if (c.backupStepRan) {
        EXPECT_EQ(result.backup->outcome, c.backupOutcome);
        EXPECT_EQ(result.backup->backupName, c.backupOutcome == BackupResult::Made ? BackupDisplayName(savePath) : "");
    }
    // The conversion must not create a save game that was not there, nor a backup of it. The
    // checks further down read the file, so the test ends here.
    if (c.save == Save::Missing) {
        EXPECT_FALSE(std::filesystem::exists(savePath));
        EXPECT_FALSE(std::filesystem::exists(backupPath));
        return;
    }
    EXPECT_EQ(ReadFileBytes(savePath), c.patched ? Patched(original) : original);
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid) << "the save game was closed";
    if (c.backupIsTheSave) {
        EXPECT_EQ(ReadFileBytes(backupPath), original);
    } else if (c.place == BackupPlace::OldBackup) {
        EXPECT_EQ(ReadFileBytes(backupPath), kOldBackup);
    }
    // An old backup that was kept is dated as well: its bytes stay 7, 7, 7, yet its time must
    // become that of the save game. With a folder in the place there is no backup file to date.
    if (c.outcome == ConversionOutcome::Converted) {
        EXPECT_EQ(FileStatusOf(savePath).lastWriteTime, kOldTime);
        if (c.place != BackupPlace::Folder) {
            EXPECT_EQ(FileStatusOf(backupPath).lastWriteTime, kOldTime);
        }
    }
    if (c.place == BackupPlace::Folder) {
        EXPECT_TRUE(std::filesystem::is_directory(backupPath)) << "nothing took the folder's place";
    }
}

using Q = Question;
using O = ConversionOutcome;
constexpr auto kRefused = NameAloneSearch::Refused, kAllowed = NameAloneSearch::Allowed;
const BackupResult::Outcome kMade = BackupResult::Made, kNotMade = BackupResult::NotMade,
                            kAbandon = BackupResult::Abandon;

// The rows show the order of the steps. A save game that does not open, or a damaged one when the
// name alone is refused, stops before the backup, so nothing is asked even with an old backup
// there. A face that is not found, or a file error while looking for it, comes after the backup,
// which therefore stays.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConvertSaveGameTest,
    testing::Values(
        Case{"BacksUpWithoutAskingThenWritesTheFace", Save::WithFace, kRefused, BackupPlace::Free, {}, {},
             O::Converted, true, kMade, true, true},
        Case{"RewritesAnOldBackupWhenTold", Save::WithFace, kRefused, BackupPlace::OldBackup, {true}, {Q::Rewrite},
             O::Converted, true, kMade, true, true},
        Case{"KeepsAnOldBackupWhenToldAndStillWritesTheFace", Save::WithFace, kRefused, BackupPlace::OldBackup,
             {false}, {Q::Rewrite}, O::Converted, true, kNotMade, true, false},
        Case{"GoesOnWithoutABackupWhenNoneCanBeMadeAndTheUserAgrees", Save::WithFace, kRefused, BackupPlace::Folder,
             {true}, {Q::GoOn}, O::Converted, true, kNotMade, true, false},
        Case{"AbandonsWithTheSaveUntouchedWhenNoBackupCanBeMade", Save::WithFace, kRefused, BackupPlace::Folder,
             {false}, {Q::GoOn}, O::Abandoned, true, kAbandon, false, false},
        Case{"DoesNothingWhenTheSaveGameDoesNotOpen", Save::Missing, kRefused, BackupPlace::Free, {}, {},
             O::CannotOpen, false, kNotMade, false, false},
        Case{"WritesNothingButKeepsTheBackupWhenTheFaceIsNotFound", Save::WithoutFace, kAllowed, BackupPlace::Free,
             {}, {}, O::FaceNotFound, true, kMade, false, true},
        Case{"RefusesADamagedSaveGameBeforeTheBackupUnlessAllowed", Save::Damaged, kRefused, BackupPlace::Free, {},
             {}, O::SaveDamaged, false, kNotMade, false, false},
        Case{"RefusesADamagedSaveGameWithoutAskingOfAnOldBackup", Save::Damaged, kRefused, BackupPlace::OldBackup, {},
             {}, O::SaveDamaged, false, kNotMade, false, false},
        Case{"WritesTheFaceOfADamagedSaveGameByTheNameAloneWhenAllowed", Save::Damaged, kAllowed, BackupPlace::Free,
             {}, {}, O::Converted, true, kMade, true, true},
        Case{"ReportsAFileErrorAndKeepsWhatTheBackupGave", Save::NameTooEarly, kAllowed, BackupPlace::Free, {}, {},
             O::FileFailed, true, kMade, false, true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConvertSaveGameFileErrorTest, NamesTheSaveGameAndTheReason) {
    TempDir dir;
    const std::string savePath = dir.Path("early.ess");
    WriteFileBytes(savePath, SaveBytes(Save::NameTooEarly));
    ScriptedQuestions questions({});
    FaceValues values{};
    const ConversionResult result =
        ConvertSaveGame(savePath, values, values, BlendMode::ForceFaceGen, BlendMode::Keep,
                        NameAloneSearch::Allowed, questions);
    ASSERT_EQ(result.outcome, ConversionOutcome::FileFailed);
    // The file is compared exactly, while the reason only has to be there, so its wording may
    // change freely.
    EXPECT_EQ(result.failedFile, savePath);
    EXPECT_FALSE(result.failureReason.empty());
}

// The caller's own output goes between the backup and the face: it sees the
// backup made, never runs when the conversion stops at the backup, and a file
// error of its own leaves the save game as it was.
TEST(ConvertSaveGameCallersStepTest, RunsAfterTheBackupAndBeforeTheFaceAndNotWhenTheBackupStops) {
    // Three conversions share this folder, and each needs the state that the lines before it
    // restore, so their order matters.
    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    const std::string backupPath = savePath + ".kstrv_bak";
    const Bytes original = BuildSaveGame().bytes;
    FaceValues values{};
    values.fill(0.5f);

    WriteFileBytes(savePath, original);
    int runs = 0;
    ScriptedQuestions noQuestions({});
    const ConversionResult converted =
        ConvertSaveGame(savePath, values, values, BlendMode::AllowRacial, BlendMode::AllowRacial,
                        NameAloneSearch::Refused, noQuestions, {}, [&] {
            ++runs;
            // The save game itself is held without sharing here.
            EXPECT_EQ(ReadFileBytes(backupPath), original);
        });
    EXPECT_EQ(converted.outcome, ConversionOutcome::Converted);
    EXPECT_EQ(runs, 1);
    // Together with the check inside the step, this shows the order: backup, step, face.
    EXPECT_NE(ReadFileBytes(savePath), original);

    // The first conversion changed the save game and left a backup. The backup file has to go
    // before a folder can take its name.
    WriteFileBytes(savePath, original);
    std::filesystem::remove(backupPath);
    std::filesystem::create_directory(backupPath);
    ScriptedQuestions stop({false});
    const ConversionResult abandoned = ConvertSaveGame(savePath, values, values, BlendMode::AllowRacial,
                                                       BlendMode::AllowRacial, NameAloneSearch::Refused, stop, {},
                                                       [&] { ++runs; });
    EXPECT_EQ(abandoned.outcome, ConversionOutcome::Abandoned);
    // Still 1 from the first conversion: the step did not run when the user declined to go on.
    EXPECT_EQ(runs, 1);

    // Frees the name again, so the third conversion makes its backup without a question and gets
    // as far as the step.
    std::filesystem::remove(backupPath);
    const std::string ownFile = dir.Path("own.jpg");
    ScriptedQuestions noMore({});
    // The error thrown by the step does not leave ConvertSaveGame: its file and reason come back
    // in the result. The file own.jpg is never created; only its path is needed.
    const ConversionResult failed =
        ConvertSaveGame(savePath, values, values, BlendMode::AllowRacial, BlendMode::AllowRacial,
                        NameAloneSearch::Refused, noMore, {}, [&] { throw FileError(ownFile, "the disk is full"); });
    EXPECT_EQ(failed.outcome, ConversionOutcome::FileFailed);
    EXPECT_EQ(failed.failedFile, ownFile);
    EXPECT_EQ(failed.failureReason, "the disk is full");
    EXPECT_EQ(ReadFileBytes(savePath), original);
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid) << "the save game was closed";
}

// A damaged save game refused stops before the caller's own output too.
TEST(ConvertSaveGameCallersStepTest, DoesNotRunForADamagedSaveGameRefused) {
    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    const Bytes damaged = SaveBytes(Save::Damaged);
    WriteFileBytes(savePath, damaged);
    FaceValues values{};
    int runs = 0;
    ScriptedQuestions noQuestions({});
    const ConversionResult result =
        ConvertSaveGame(savePath, values, values, BlendMode::AllowRacial, BlendMode::AllowRacial,
                        NameAloneSearch::Refused, noQuestions, {}, [&] { ++runs; });
    EXPECT_EQ(result.outcome, ConversionOutcome::SaveDamaged);
    EXPECT_EQ(runs, 0);
    // Compared with the damaged bytes, so a repair of the count would fail as well.
    EXPECT_EQ(ReadFileBytes(savePath), damaged);
    EXPECT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid) << "the save game was closed";
}

}  // namespace

}  // namespace kestrova
