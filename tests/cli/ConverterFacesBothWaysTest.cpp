// Faces both ways, as a user runs the converter: a save's face exported as a
// FaceGen file and put back; a save game, or its backup, taken as the face of
// another; and --restore, the backup's face put back into the save. The
// outputs are checked as the texture is, and every refusal writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "cli/ExitCode.h"
#include "core/races/BuiltInRaces.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/cli/JsonReading.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

constexpr std::uint32_t kImperial = 0x00000907;

// The position in kBuiltInRaces is also the index that GameSizedRaceValues takes, so a form ID
// from a save leads to the values expected of that race.
FaceValues RaceValuesOf(std::uint32_t formId) {
    for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
        if (kBuiltInRaces[i].formId == formId) return GameSizedRaceValues(i);
    }
    // An unknown form ID ends the test with an exception, so that no comparison goes on with
    // values of a wrong race.
    throw std::invalid_argument("no built-in race of that form ID");
}

// Copies the floats as they lie in the file, without converting them. The offset must leave room
// for the whole block, as memcpy checks no bounds.
FaceValues BlockOf(const Bytes& bytes, std::size_t offset) {
    FaceValues values{};
    std::memcpy(values.data(), bytes.data() + offset, sizeof values);
    return values;
}

// The coefficients start at byte 40, two bytes each, low byte first. Index 7 is read at 40 + 2 * 7
// = 54, and the bytes E8 03 there give 0x03E8, which is 1000. A file that is too short throws in
// at().
std::int16_t CoefficientAt(const Bytes& file, int index) {
    const std::size_t at = 40 + 2 * static_cast<std::size_t>(index);
    return static_cast<std::int16_t>(file.at(at) | file.at(at + 1) << 8);
}

using Snapshot = std::map<std::string, Bytes>;

// Each test gets a folder of its own with a game in it, whose master file holds the built-in
// races. The helpers run the program on files in that folder, so TakeSnapshot sees whatever a run
// leaves there.
class ConverterFacesTest : public testing::Test {
protected:
    ConverterFacesTest() {
        master = WriteGameFolder(game, {{"Oblivion.esm", BuildMasterFileOfGameSizedRaces(MasterEdition::English)}});
    }

    ProgramRun Run(const std::vector<std::string>& arguments) const {
        return RunConverter(arguments, dir.Path("home"));
    }
    // Names no race unless the caller adds one, so the export goes by the save's own. A second
    // export in the same test needs --replace, because the output path is the same each time.
    ProgramRun Export(const std::string& save, const std::vector<std::string>& more = {}) const {
        std::vector<std::string> arguments = {"--export-face", exported, "--save", save, "--game", game};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }
    // With --race save the face is fitted to the race of the save being written, not to that of
    // the save given as the face.
    ProgramRun Convert(const std::string& face, const std::string& save,
                       const std::vector<std::string>& more = {}) const {
        std::vector<std::string> arguments = {"--face", face, "--race", "save", "--game", game, "--save", save};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    // Maps each regular file's path to its content, so that comparing two snapshots shows files
    // added, removed or changed. Folders are not recorded: an empty one left behind would go
    // unseen.
    Snapshot TakeSnapshot() const {
        Snapshot files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::u8path(dir.Root()))) {
            if (entry.is_regular_file()) files[entry.path().u8string()] = ReadFileBytes(entry.path().u8string());
        }
        return files;
    }

    // Comes first because the paths below are built from it while the members are initialised.
    TempDir dir;
    const std::string game = dir.Path("Oblivion");
    const std::string exported = dir.Path("exported.fg");
    std::string master;
};

// ---- the real saves ------------------------------------------------------------

class RealSaveFacesTest : public ConverterFacesTest, public testing::WithParamInterface<RealSave> {};

TEST_P(RealSaveFacesTest, ExportedFacePutBackWithTheSavesOwnRaceGivesEveryValueWithinSixTenThousandths) {
    const RealSave& real = GetParam();
    const std::string path = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(path);

    const ProgramRun exporting = Export(path);
    ASSERT_EQ(exporting.exitCode, 0) << exporting.out << exporting.err;
    EXPECT_EQ(ReadFileBytes(path), original);
    const Bytes file = ReadFileBytes(exported);
    // 40 bytes before the coefficients and 130 coefficients of two bytes make 300, so nothing
    // follows them in an exported file.
    ASSERT_EQ(file.size(), 300u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "FRFG0001");
    const ProgramRun putBack = Convert(exported, path);
    ASSERT_EQ(putBack.exitCode, 0) << putBack.out << putBack.err;

    const FaceValues before = BlockOf(original, real.faceBlockOffset);
    const FaceValues after = BlockOf(ReadFileBytes(path), real.faceBlockOffset);
    // The file stores thousandths, and rounding to the nearest moves a value by up to 0.0005. The
    // remaining 0.0001 leaves room for the float arithmetic of adding the race and taking it away
    // again. A sum of 0.1234, for example, is stored as 123 and comes back as 0.123.
    for (int i = 0; i < kFaceValueCount; ++i) EXPECT_NEAR(after[i], before[i], 0.0006) << i;
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

// Each save's face into the next save of the list, all of other races.
TEST_P(RealSaveFacesTest, SaveGameAsTheFaceOfAnotherOfAnotherRaceIsTheSumLessTheTargetsRaceToTheLastBit) {
    const RealSave& source = GetParam();
    // The parameter is a copy that GoogleTest keeps, so its place in the list has to be found
    // again by name.
    const auto at = std::find_if(RealSaves().begin(), RealSaves().end(),
                                 [&](const RealSave& save) { return std::string(save.name) == source.name; });
    // The last save wraps round to the first, so each save serves once as the face and once as the
    // target.
    const RealSave& target = at + 1 == RealSaves().end() ? RealSaves().front() : *(at + 1);
    // A second folder keeps the source apart from the target and from the backup made beside it.
    TempDir sourceDir;
    const std::string face = CopyOfRealSave(sourceDir, source);
    const std::string path = CopyOfRealSave(dir, target);
    const Bytes original = ReadFileBytes(path);

    const ProgramRun run = Convert(face, path);

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const FaceValues block = BlockOf(ReadFileBytes(face), source.faceBlockOffset);
    const FaceValues sourceRace = RaceValuesOf(source.raceFormId), targetRace = RaceValuesOf(target.raceFormId);
    FaceValues expected{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        // The sum is rounded to a float before the target's race is taken away. Float addition
        // depends on its grouping, so adding the difference of the two races instead could change
        // the last bit and fail the byte comparison.
        const float sum = block[i] + sourceRace[i];
        expected[i] = sum - targetRace[i];
    }
    SaveGameImage image;
    image.bytes = original;
    image.faceBlockOffset = target.faceBlockOffset;
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(image, expected));
    // "0x", eight digits and the closing zero take 11 characters.
    char id[11];
    std::snprintf(id, sizeof id, "0x%08X", source.raceFormId);
    const std::vector<std::string> lines = OutputLines(run.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("Face file:  ") + face + " (a save game, of " + source.player + ")"),
              lines.end())
        << run.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("Face race:  ") + source.race + ", the face's save game's own (" + id +
                            "), found in " + master),
              lines.end())
        << run.out;
}

// The undo in one step: the backup, known by its content, as the face of its
// own save game; the same race, so the block goes back bit for bit.
TEST_P(RealSaveFacesTest, BackupAsTheFaceOfItsSaveGivesTheOriginalFileBack) {
    const std::string path = CopyOfRealSave(dir, GetParam());
    const Bytes original = ReadFileBytes(path);
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(5)));
    const ProgramRun conversion = Convert(dir.Path("face.fg"), path);
    ASSERT_EQ(conversion.exitCode, 0) << conversion.out << conversion.err;
    // Without this check a conversion that changed nothing would let the undo pass without having
    // undone anything.
    ASSERT_NE(ReadFileBytes(path), original);

    const ProgramRun undo = Convert(path + ".kstrv_bak", path);

    ASSERT_EQ(undo.exitCode, 0) << undo.out << undo.err;
    // In floats, (x + r) - r can miss x by the last bit, so equality here asks more of the
    // same-race case than adding the race and taking it away again would promise.
    EXPECT_EQ(ReadFileBytes(path), original);
    // The undo is itself a conversion of a save that has a backup already; the first backup must
    // outlast it.
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

TEST_P(RealSaveFacesTest, RestoreRightAfterAConversionGivesTheOriginalFile) {
    const std::string path = CopyOfRealSave(dir, GetParam());
    const Bytes original = ReadFileBytes(path);
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(5)));
    ASSERT_EQ(Convert(dir.Path("face.fg"), path).exitCode, 0);
    ASSERT_NE(ReadFileBytes(path), original);

    // No game folder is given: the backup's face is relative to the same race as the save's, so no
    // race values are needed to put it back.
    const ProgramRun run = Run({"--restore", "--save", path});

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_NE(run.out.find("\nTimes:      the backup's: the save game is the backup again, byte for byte\n"),
              std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveFacesTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

// The byte changed here lies far from the face block, which starts at 145940. A restore that
// copied the whole backup over the save would lose the change.
TEST_F(ConverterFacesTest, RestoreAfterTheSaveChangedElsewhereKeepsThatChange) {
    const RealSave& real = KherosSave();
    const std::string path = CopyOfRealSave(dir, real);
    const Bytes original = ReadFileBytes(path);
    WriteFileBytes(dir.Path("face.fg"), BuildFaceGenFile(SampleCoefficients(5)));
    ASSERT_EQ(Convert(dir.Path("face.fg"), path).exitCode, 0);
    Bytes played = ReadFileBytes(path);
    played.at(500) ^= 0x5A;  // a pixel of the screenshot
    WriteFileBytes(path, played);

    const ProgramRun run = Run({"--restore", "--save", path, "--json"});

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The expected file is the save before its conversion plus the one byte changed since, so the
    // face block is what goes back and the rest of the save stays.
    Bytes expected = original;
    expected.at(500) = played.at(500);
    EXPECT_EQ(ReadFileBytes(path), expected);
    const Json report = ParseJson(run.out);
    EXPECT_FALSE(report["sameAsBackup"].boolean);
    EXPECT_EQ(report["player"]["name"].Text(), "Kheros");
    EXPECT_EQ(report["exitCode"].Integer(), 0);
}

// ---- refusals ----------------------------------------------------------------

struct RestoreRefusal {
    const char* name;
    // Gets the path of a save already written and puts the backup, if the case has one, beside it.
    std::function<void(const std::string& save)> prepare;
    std::string says;  // the start of the failure's text after the file
};

void PrintTo(const RestoreRefusal& c, std::ostream* out) { *out << c.name; }

// The name "Kestrova Tern" in the second case is the player name that SaveGameSpec has by default,
// as the test sets none. The last case gives just the start of its text and leaves the reason
// after it open.
std::vector<RestoreRefusal> RestoreRefusals() {
    return {
        {"NoBackup", [](const std::string&) {}, "There is no backup of this save game to restore"},
        {"BackupOfAnotherPlayer",
         [](const std::string& save) {
             SaveGameSpec other;
             other.playerName = "Someone Else";
             WriteFileBytes(save + ".kstrv_bak", BuildSaveGame(other).bytes);
         },
         "The backup is of another player: Someone Else, and the save game's is Kestrova Tern."},
        {"BackupDamaged",
         [](const std::string& save) {
             // The backup is the save itself less its last byte, so the player is the same and the
             // damage alone can be the cause of the refusal.
             Bytes backup = ReadFileBytes(save);
             backup.pop_back();
             WriteFileBytes(save + ".kstrv_bak", backup);
         },
         "The face cannot be restored: "},
    };
}

class RestoreRefusalTest : public ConverterFacesTest, public testing::WithParamInterface<RestoreRefusal> {};

TEST_P(RestoreRefusalTest, ExitsWithRestoresOwnCodeAndWritesNothing) {
    const std::string path = dir.Path("Save 8.ess");
    SaveGameSpec spec;
    spec.face = GameSizedRaceValues(3);
    WriteFileBytes(path, BuildSaveGame(spec).bytes);
    // The order matters: prepare may read the save, so that is written first, and the snapshot
    // comes afterwards so that the backup counts as there before the run.
    GetParam().prepare(path);
    const Snapshot before = TakeSnapshot();

    const ProgramRun run = Run({"--restore", "--save", path});

    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::RestoreRefused)) << run.out << run.err;
    EXPECT_NE(run.err.find(": " + GetParam().says), std::string::npos) << run.err;
    // Compared inside EXPECT_TRUE, so a failure does not print the content of every file.
    EXPECT_TRUE(TakeSnapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RestoreRefusalTest, testing::ValuesIn(RestoreRefusals()),
                         [](const testing::TestParamInfo<RestoreRefusal>& info) {
                             return std::string(info.param.name);
                         });

// ---- the exported file as an output ------------------------------------------

TEST_F(ConverterFacesTest, ExportedFileNeverReplacesAnInputTheBackupOrAGameFile) {
    const std::string save = dir.Path("Save 9.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    WriteFileBytes(save + ".kstrv_bak", BuildSaveGame().bytes);
    const std::string link = dir.Path("link to the save.fg");
    // A hard link is the same file under a second name. Comparing paths as text would miss it, and
    // writing through the link would overwrite the save.
    fs::create_hard_link(fs::u8path(save), fs::u8path(link));
    const struct {
        const char* name;
        std::string output;
        std::string says;
    } cases[] = {
        {"the save game", save, "This file is the save file " + save},
        {"a link to the save game", link, "This file is the save file " + save},
        {"the backup", save + ".kstrv_bak", "This file is the backup of the save file " + save + ".kstrv_bak"},
        {"the master file", master, "This file is the file the race is read from " + master},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = TakeSnapshot();
        // --replace is given so that the refusal cannot come from the plain check for an existing
        // file: even with leave to replace, these files are not to be written over.
        const ProgramRun run = Run({"--export-face", c.output, "--save", save, "--game", game, "--replace"});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Usage)) << run.out << run.err;
        EXPECT_NE(run.err.find(c.says + "; the exported FaceGen file would replace it. Nothing has been written."),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(TakeSnapshot() == before);
    }
}

TEST_F(ConverterFacesTest, ExistingFileIsReplacedOnlyWithReplace) {
    const std::string save = dir.Path("Save 9.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    // Three bytes cannot be mistaken for an exported file of 300, so the size check after the
    // second run shows that the file was replaced.
    const Bytes old = {1, 2, 3};
    WriteFileBytes(exported, old);

    const ProgramRun refused = Export(save);
    EXPECT_EQ(refused.exitCode, static_cast<int>(ExitCode::Usage)) << refused.out << refused.err;
    EXPECT_NE(refused.err.find(exported + ": This file exists already; --replace replaces it. Nothing has been "
                                          "written."),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadFileBytes(exported), old);

    const ProgramRun replaced = Export(save, {"--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.out << replaced.err;
    EXPECT_EQ(ReadFileBytes(exported).size(), 300u);
    EXPECT_NE(replaced.out.find("\nFace file:  written to " + exported + ", replacing the file there\n"),
              std::string::npos)
        << replaced.out;
}

// A face block holding values that no 16 bits of thousandths hold.
TEST_F(ConverterFacesTest, ValuesOutsideSixteenBitsAreClampedAndTheReportSaysWhichAndHowMany) {
    SaveGameSpec spec;
    spec.raceFormId = kImperial;
    const FaceValues race = RaceValuesOf(kImperial);
    // The export adds the race to the block, so a block of 1 less the race gives a sum of 1.0,
    // stored as 1000, at every index not set otherwise below.
    for (int i = 0; i < kFaceValueCount; ++i) spec.face[i] = 1.0f - race[i];
    // The largest value that 16 bits of thousandths hold is 32.767. At index 7 the sum is 40 plus
    // the race's value, which is stored as 32767. At index 90 the race cancels out and leaves -50,
    // that is -50000 thousandths, stored as -32768.
    spec.face[7] = 40.0f;
    spec.face[90] = -50.0f - race[90];
    const std::string save = dir.Path("Save 10.ess");
    WriteFileBytes(save, BuildSaveGame(spec).bytes);

    const ProgramRun run = Export(save);
    // The first run has written the file already, so this one needs --replace to get as far as its
    // report.
    const ProgramRun json = Export(save, {"--replace", "--json"});

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\nClamped:    2 values (7, 90) outside what the file's 16 bits hold, stored as the "
                           "nearest they hold\n"),
              std::string::npos)
        << run.out;
    const Bytes file = ReadFileBytes(exported);
    EXPECT_EQ(CoefficientAt(file, 7), 32767);
    EXPECT_EQ(CoefficientAt(file, 90), -32768);
    // The neighbour of a clamped value keeps its own 1000, which shows that clamping touches
    // single values.
    EXPECT_EQ(CoefficientAt(file, 8), 1000);
    ASSERT_EQ(json.exitCode, 0) << json.out << json.err;
    const Json report = ParseJson(json.out);
    const Json& clamped = report["exportedFace"]["clamped"];
    ASSERT_EQ(clamped.elements.size(), 2u);
    EXPECT_EQ(clamped[0].Integer(), 7);
    EXPECT_EQ(clamped[1].Integer(), 90);
    EXPECT_EQ(report["race"]["name"].Text(), "Imperial");
}

// A named race instead of the save's own: the values are the save's plus that race's.
TEST_F(ConverterFacesTest, ExportWithANamedRaceAddsThatRacesValues) {
    SaveGameSpec spec;
    spec.face = GameSizedRaceValues(20);
    const std::string save = dir.Path("Save 11.ess");
    WriteFileBytes(save, BuildSaveGame(spec).bytes);

    const ProgramRun run = Export(save, {"--race", "Nord"});

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const FaceValues nord = RaceValuesOf(0x000224FD);
    const Bytes file = ReadFileBytes(exported);
    for (int i = 0; i < kFaceValueCount; ++i) {
        const float sum = spec.face[i] + nord[i];
        // The sum is formed in float and widened to double before it is multiplied, in the order
        // that the stored number depends on. std::lround rounds halves away from zero: 0.1234
        // gives 123, and -0.1236 gives -124.
        EXPECT_EQ(CoefficientAt(file, i), static_cast<std::int16_t>(std::lround(static_cast<double>(sum) * 1000))) << i;
    }
}

TEST_F(ConverterFacesTest, DamagedSavesAreNeitherExportedNorTakenAsTheFace) {
    const std::string damaged = dir.Path("damaged.ess");
    Bytes bytes = ReadFileBytes(RealSavePath(KherosSave()));
    bytes.pop_back();
    WriteFileBytes(damaged, bytes);
    const std::string save = dir.Path("Save 12.ess");
    // The target is a whole save, so the second refusal can come only from the save given as the
    // face.
    WriteFileBytes(save, BuildSaveGame().bytes);
    const Snapshot before = TakeSnapshot();

    const ProgramRun exporting = Export(damaged);
    const ProgramRun asFace = Convert(damaged, save);

    EXPECT_EQ(exporting.exitCode, static_cast<int>(ExitCode::SaveGame)) << exporting.err;
    EXPECT_NE(exporting.err.find("the save game is damaged: the world spaces do not end at the end of the file"),
              std::string::npos)
        << exporting.err;
    // The same damage ends with another exit code here, as the damaged save plays the part of the
    // face file and is not the save being written.
    EXPECT_EQ(asFace.exitCode, static_cast<int>(ExitCode::FaceFile)) << asFace.err;
    EXPECT_NE(asFace.err.find("the save game taken as the face is damaged: "), std::string::npos) << asFace.err;
    EXPECT_TRUE(TakeSnapshot() == before);
}

// The face's save names a race of a plugin that the game's Data folder lacks.
TEST_F(ConverterFacesTest, SaveAsTheFaceWhoseRaceIsNotFoundExitsWithTheRacesCode) {
    SaveGameSpec spec;
    spec.plugins = {"Oblivion.esm", "Missing Races.esp"};
    // The top byte is the place in the plugin list, counted from 0: 01 leads to "Missing
    // Races.esp", which the fixture never puts into the Data folder.
    spec.raceFormId = 0x01000D62;
    const std::string face = dir.Path("other.ess");
    WriteFileBytes(face, BuildSaveGame(spec).bytes);
    const std::string save = dir.Path("Save 13.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    const Snapshot before = TakeSnapshot();

    const ProgramRun run = Convert(face, save);

    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race)) << run.out << run.err;
    EXPECT_NE(run.err.find("Missing Races.esp"), std::string::npos) << run.err;
    EXPECT_TRUE(TakeSnapshot() == before);
}

// The paths name no files that the test has made, so these refusals must come from the command
// line alone, before anything is opened.
TEST_F(ConverterFacesTest, ExportAndRestoreRefuseTheConversionsOptions) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--export-face", "a.fg", "--save", "b.ess", "--shape", "keep"},
         "--export-face takes --save, --race, --plugin, --game, --replace and --json, not --shape"},
        {{"--export-face", "a.fg"}, "missing --save"},
        {{"--restore", "--save", "b.ess", "--face", "a.fg"}, "--restore takes --save and --json, not --face"},
        {{"--restore", "--save", "b.ess", "--export-face", "a.fg"},
         "--restore takes --save and --json, not --export-face"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Usage)) << c.says;
        // The whole of standard error is compared, so an option refused for one reason may not
        // bring a second message with it.
        EXPECT_EQ(run.err, "kestrova-convert: " + c.says + " (see --help)\n");
    }
}

}  // namespace

}  // namespace kestrova
