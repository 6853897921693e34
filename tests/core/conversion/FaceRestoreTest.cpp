// Undoing a conversion: the backup's face block put back into the save game.
// Right after a conversion the save game is the backup again, with its times;
// after play saved over it, only the face block goes back and the play is
// kept, with the save game's own times. A missing backup, another player's,
// and a structure that is not readable are refused with nothing written.
#include "core/conversion/FaceRestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/conversion/Conversion.h"
#include "core/files/FileStatus.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileStatusOf.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Answers no to both questions. ConvertWithBackup uses it on a save that has no backup yet, where
// neither question should decide the result.
class NoQuestions : public BackupQuestions {
public:
    bool RewriteBackup(const std::string&, const std::string&) override { return false; }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override { return false; }
};

// Distinct times to the nanosecond, so that whose times a file has shows.
FileStatus StatusAt(std::int64_t seconds, std::int32_t nanoseconds) {
    FileStatus status;
    status.lastWriteTime = seconds;
    status.lastWriteNanoseconds = nanoseconds;
    status.lastAccessTime = seconds;
    status.lastAccessNanoseconds = nanoseconds;
    return status;
}

// Leaves the access time unchecked, because the tests read the files before calling this and
// reading may move it.
void ExpectLastWrite(const std::string& path, const FileStatus& expected) {
    const FileStatus status = FileStatusOf(path);
    EXPECT_EQ(status.lastWriteTime, expected.lastWriteTime) << path;
    EXPECT_EQ(status.lastWriteNanoseconds, expected.lastWriteNanoseconds) << path;
}

// Converts the save game, making its backup, and gives the two files times of their own.
void ConvertWithBackup(const std::string& path) {
    // With the name-alone search refused, the conversion succeeds only on a save whose structure
    // can be read. A failed ASSERT in this helper returns from the helper alone, not from the test
    // that called it.
    NoQuestions questions;
    const ConversionResult result =
        ConvertSaveGame(path, FaceGenValuesOf(SampleCoefficients(6)), SampleRaceValues(8), BlendMode::ForceFaceGen,
                        BlendMode::ForceFaceGen, NameAloneSearch::Refused, questions);
    ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failureReason;
    ASSERT_EQ(ReadFileBytes(path + ".kstrv_bak").size(), ReadFileBytes(path).size());
}

class RealSaveRestoreTest : public testing::TestWithParam<RealSave> {
protected:
    TempDir dir;
    // The save is given a later time than its backup, and the two differ in the nanoseconds too,
    // so one look at a file's time tells which of them it took.
    const FileStatus saveTimes = StatusAt(1700000000, 123456700);
    const FileStatus backupTimes = StatusAt(1600000000, 765432100);
};

TEST_P(RealSaveRestoreTest, RightAfterAConversionGivesTheOriginalFileWithTheBackupsTimes) {
    const std::string path = CopyOfRealSave(dir, GetParam());
    const Bytes original = ReadFileBytes(path);
    ConvertWithBackup(path);
    // Guards the test itself: if the conversion had changed nothing, the comparison with the
    // original after the restore would prove nothing.
    ASSERT_NE(ReadFileBytes(path), original);
    // The times are set after the conversion, which writes both files and would replace anything
    // set earlier.
    ApplyFileStatus(path, saveTimes);
    ApplyFileStatus(path + ".kstrv_bak", backupTimes);

    const RestoreResult result = RestoreFaceFromBackup(path);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.file << ": " << result.problem;
    EXPECT_TRUE(result.sameAsBackup);
    EXPECT_EQ(ReadFileBytes(path), original);
    ExpectLastWrite(path, backupTimes);
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

// Play saved over the file changes its screenshot: it stays, and so do the
// save game's own times.
TEST_P(RealSaveRestoreTest, AfterTheSaveChangedElsewhereKeepsThatChangeAndTheSavesOwnTimes) {
    const RealSave& real = GetParam();
    const std::string path = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(path);
    ConvertWithBackup(path);
    Bytes played = ReadFileBytes(path);
    constexpr std::size_t kScreenshotByte = 400;
    // Flipping every bit guarantees a different byte whatever was there, and at() throws if the
    // file is too short to have it.
    played.at(kScreenshotByte) ^= 0xFF;
    WriteFileBytes(path, played);
    ApplyFileStatus(path, saveTimes);
    ApplyFileStatus(path + ".kstrv_bak", backupTimes);

    const RestoreResult result = RestoreFaceFromBackup(path);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.file << ": " << result.problem;
    EXPECT_FALSE(result.sameAsBackup);
    Bytes expected = original;
    // The original with that single byte from the played file: the face is back and the change
    // made by play is kept. Copying the whole backup over the save would lose this byte.
    expected.at(kScreenshotByte) = played.at(kScreenshotByte);
    EXPECT_EQ(ReadFileBytes(path), expected);
    ExpectLastWrite(path, saveTimes);
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveRestoreTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

// The face block of the backup lies elsewhere than the save's: play since the
// conversion has made the player's record longer.
TEST(FaceRestoreTest, PutsTheBackupsBlockWhereTheSavesOwnStructureHasIt) {
    TempDir dir;
    SaveGameSpec before;
    before.face = SampleRaceValues(1);
    SaveGameSpec after = before;
    after.face = SampleRaceValues(2);
    // The extra 100 bytes of filler move the face block, so the backup's offset is wrong for the
    // save. A restore that wrote at the backup's offset would damage the save, and the comparison
    // at the end would show it.
    after.fillerSize = before.fillerSize + 100;
    after.gameTicks = before.gameTicks + 60000;
    const SaveGameImage backup = BuildSaveGame(before), save = BuildSaveGame(after);
    // Confirms that the offsets really differ, which the whole test depends on.
    ASSERT_NE(backup.faceBlockOffset, save.faceBlockOffset);
    const std::string path = dir.Path("Save 3.ess");
    WriteFileBytes(path, save.bytes);
    WriteFileBytes(path + ".kstrv_bak", backup.bytes);

    const RestoreResult result = RestoreFaceFromBackup(path);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.problem;
    EXPECT_FALSE(result.sameAsBackup);
    // The save's own bytes, later ticks and longer filler included, with nothing but the face
    // taken from the backup.
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(save, before.face));
}

// One way for a restore to be refused. The function prepare receives the path of a good save that
// is already written and the image it came from, and it may add a backup or overwrite the save.
struct RefusalCase {
    const char* name;
    std::function<void(const std::string& path, const SaveGameImage& save)> prepare;
    RestoreOutcome outcome;
    bool concernsBackup;  // else the save game
};

// Found by GoogleTest through the type's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Takes its argument by value, so the caller's image stays whole. One byte off the end is enough
// to make the structure unreadable.
Bytes CutByOneByte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

std::vector<RefusalCase> RefusalCases() {
    return {
        {"NoBackup", [](const std::string&, const SaveGameImage&) {}, RestoreOutcome::NoBackup, true},
        {"BackupIsAFolder",
         [](const std::string& path, const SaveGameImage&) {
             // Something exists under the backup's name but cannot be read as a file, and this
             // counts as having no backup.
             std::filesystem::create_directory(std::filesystem::u8path(path + ".kstrv_bak"));
         },
         RestoreOutcome::NoBackup, true},
        {"BackupOfAnotherPlayer",
         [](const std::string& path, const SaveGameImage&) {
             // A well-formed save in which the player has a different name, so the refusal comes
             // from the name and not from damage.
             SaveGameSpec other;
             other.playerName = "Someone Else";
             WriteFileBytes(path + ".kstrv_bak", BuildSaveGame(other).bytes);
         },
         RestoreOutcome::OtherPlayer, true},
        {"BackupDamaged",
         [](const std::string& path, const SaveGameImage& save) {
             WriteFileBytes(path + ".kstrv_bak", CutByOneByte(save.bytes));
         },
         RestoreOutcome::Damaged, true},
        {"BackupNoSaveGame",
         [](const std::string& path, const SaveGameImage&) {
             // A FaceGen file in place of the backup is reported as Damaged, while the same kind
             // of file in place of the save is NotASaveGame in the last case.
             WriteFileBytes(path + ".kstrv_bak", BuildFaceGenFile(SampleCoefficients(2)));
         },
         RestoreOutcome::Damaged, true},
        {"SaveDamaged",
         [](const std::string& path, const SaveGameImage& save) {
             // The backup is good here, so the refusal can only concern the save itself.
             WriteFileBytes(path + ".kstrv_bak", save.bytes);
             WriteFileBytes(path, CutByOneByte(save.bytes));
         },
         RestoreOutcome::Damaged, false},
        {"SaveNoSaveGame",
         [](const std::string& path, const SaveGameImage& save) {
             WriteFileBytes(path + ".kstrv_bak", save.bytes);
             WriteFileBytes(path, BuildFaceGenFile(SampleCoefficients(2)));
         },
         RestoreOutcome::NotASaveGame, false},
    };
}

class FaceRestoreRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(FaceRestoreRefusalTest, WritesNothingAndSaysWhichFile) {
    TempDir dir;
    SaveGameSpec spec;
    spec.face = SampleRaceValues(3);
    SaveGameImage save = BuildSaveGame(spec);
    const std::string path = dir.Path("Save 4.ess");
    // The file gets a different face from the image that the cases use for backups. If a refused
    // restore wrote the block after all, the bytes would change and the test would notice.
    WriteFileBytes(path, WithFaceBlock(save, SampleRaceValues(4)));
    GetParam().prepare(path, save);
    // Read after prepare, which may have replaced the save; the times are set after it for the
    // same reason.
    const Bytes before = ReadFileBytes(path);
    const FileStatus times = StatusAt(1650000000, 5000);
    ApplyFileStatus(path, times);

    const RestoreResult result = RestoreFaceFromBackup(path);

    EXPECT_EQ(result.outcome, GetParam().outcome) << result.problem;
    EXPECT_EQ(result.file, GetParam().concernsBackup ? path + ".kstrv_bak" : path);
    EXPECT_EQ(ReadFileBytes(path), before);
    ExpectLastWrite(path, times);
}

INSTANTIATE_TEST_SUITE_P(Refusals, FaceRestoreRefusalTest, testing::ValuesIn(RefusalCases()),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Neither the save nor a backup exists, and the result names the save, not the backup.
TEST(FaceRestoreTest, SaveThatDoesNotOpenIsCannotOpen) {
    TempDir dir;
    const RestoreResult result = RestoreFaceFromBackup(dir.Path("missing.ess"));
    EXPECT_EQ(result.outcome, RestoreOutcome::CannotOpen);
    EXPECT_EQ(result.file, dir.Path("missing.ess"));
}

}  // namespace

}  // namespace kestrova
