// kestrova-convert run as a user runs it: arguments in, then its exit code, its
// report, its one line of error and every file of the user's checked.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "cli/ExitCode.h"
#include "core/MyFile.h"
#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

// Seven bytes long, and the first conversion case expects "(with a texture of 7 bytes)" in the
// report, so a change of length here needs the same change there.
const Bytes kTexture = {0xFF, 0xD8, 0x10, 0x20, 0x30, 0xFF, 0xD9};
// The parentheses make 40 bytes of 0x42; braces would make a vector of the two values 40 and 0x42.
// The content differs from the fixture's save game, so a test can tell a kept backup from a
// rewritten one.
const Bytes kOldBackup(40, 0x42);
const char kCustomRace[] = "Kestrova Highlander";

// The two parts are joined with no separator between them, so one of them has to bring any that is
// needed.
std::string Converter() { return OwnFolder() + KESTROVA_CONVERT_PATH; }

// Every file and folder under root: its path, and its bytes (a folder has none
// and is marked as one).
using Snapshot = std::map<std::string, std::pair<bool, Bytes>>;

// The map is keyed by path, so the order in which the folder is walked does not matter. Comparing
// two snapshots finds added, removed and changed files alike, and the flag keeps an empty file
// apart from a folder. File times are not part of it.
Snapshot TakeSnapshot(const std::string& root) {
    Snapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const bool folder = entry.is_directory();
        snapshot[entry.path().string()] = {folder, folder ? Bytes{} : ReadFileBytes(entry.path().string())};
    }
    return snapshot;
}

// A newline ends a line rather than starting another: "a\nb\n" gives "a" and "b", and empty text
// gives no lines at all. A last line without a newline still counts, which matters where a test
// expects exactly one line of error.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        // Without a further newline, end is npos, the substr above has run to the end of the text,
        // and start is set to the size to stop the loop. For "a\nb" start goes 0, 2, 3.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The face the save game holds before the run.
const FaceValues kSaveFace = SampleRaceValues(9);

// Called for the fixture's member and again for the expected offsets in the case tables, so it has
// to give the same image each time, or the reported offset would not match the file on disk.
SaveGameImage MakeSave() {
    SaveGameSpec spec;
    spec.decoyCount = 2;
    spec.face = kSaveFace;
    return BuildSaveGame(spec);
}

// The user's files, and the converter run on them.
class ConverterTest : public testing::Test {
protected:
    // Writes every input anew for each test. The members declared at the end of the class are
    // already initialised when this body runs, so it can use dir, the values and save.
    ConverterTest() {
        WriteFileBytes(Path("face"), BuildFaceGenFile(coefficients, kTexture));
        WriteFileBytes(Path("plain"), BuildFaceGenFile(coefficients));
        // The ShortFaceFile case names a race, "x", that the plugin does not have. Its expected
        // FaceFile exit code therefore also checks that the face file is judged before the race is
        // looked up.
        WriteFileBytes(Path("short"), CutFile(BuildFaceGenFile(coefficients), 200));
        // Two races, the wanted one second, so taking the first record gives the wrong values.
        // Both names begin with "Kestrova", which a case asks for on its own and must not find: a
        // race is matched by its whole name.
        WriteFileBytes(Path("plugin"), BuildPlugin({RaceRecord("Kestrova Lowlander", SampleRaceValues(4)),
                                                    RaceRecord(kCustomRace, customValues)}));
        // The master file lies in game/Data, so both folders have to exist before it is written.
        fs::create_directories(fs::path(dir.Path("game")) / "Data");
        // Holds no Orc, which the case of a built-in race absent from the master file relies on.
        // "Imperial" is asked for once as "imperial", and the report must still give the spelling
        // used here.
        WriteFileBytes(Path("master"), BuildPlugin({RaceRecord("Breton", SampleRaceValues(6)),
                                                    RaceRecord("Imperial", imperialValues)}));
        WriteFileBytes(Path("save"), save.bytes);
        Bytes withoutFace = BuildSaveGameHeader("Kestrova Tern", 14);
        // Filler follows the header and the player's name does not come again, so the converter
        // has nothing to find the face by and must answer FaceNotFound.
        withoutFace.insert(withoutFace.end(), 900, 0xEE);
        WriteFileBytes(Path("noface"), withoutFace);
        // The name comes again too near the start for a face block before it.
        Bytes tooEarly = BuildSaveGameHeader("Kestrova Tern", 14);
        // Only 10 bytes lie between the header and the repeated name, too few for the 520-byte
        // block before it. The name is found here, so the expected exit code is FileError and not
        // FaceNotFound.
        tooEarly.insert(tooEarly.end(), 10, 0xEE);
        AppendStoredName(tooEarly, "Kestrova Tern");
        AppendText(tooEarly, "NPC_");
        tooEarly.insert(tooEarly.end(), 900, 0xEE);
        WriteFileBytes(Path("early"), tooEarly);
        Bytes notSave;
        // Differs from the signature TES4SAVEGAME in its last letter only, so a check that
        // compares fewer than all twelve letters would accept this file.
        AppendText(notSave, "TES4SAVEGAMF and more");
        WriteFileBytes(Path("notsave"), notSave);
    }

    // The fixture's files by a short name; a name it does not know is a path in its folder.
    std::string Path(const std::string& name) const {
        // Shared by all tests although each has its own folder, which works because it holds bare
        // file names and dir is added at the end. Cases pass {picture}, which is not listed and so
        // has no extension, while {texture} is picture.jpg: the converter is expected to add the
        // .jpg itself.
        static const std::map<std::string, std::string> files = {
            {"face", "face.fg"},        {"plain", "plain.fg"},         {"short", "short.fg"},
            {"plugin", "races.esp"},    {"save", "save.ess"},          {"noface", "noface.ess"},
            {"early", "early.ess"},     {"notsave", "notsave.ess"},    {"backup", "save.ess.kstrv_bak"},
            {"texture", "picture.jpg"},    {"missing", "missing.fg"}};
        // A game folder's master file, as the converter names it from the folder.
        if (name == "master") return (fs::path(dir.Path("game")) / "Data" / "Oblivion.esm").string();
        // The nogame folder is not created by the fixture, so this path cannot be opened, and the
        // error must still name the file in full.
        if (name == "nogame-master") return (fs::path(dir.Path("nogame")) / "Data" / "Oblivion.esm").string();
        if (name == "game") return dir.Path("game");
        // Has to name the same place as InstallGameThroughSteam. It is joined as text with forward
        // slashes, since it is compared letter by letter with the converter's report.
        if (name == "steam-master")
            return Path("home") + "/.local/share/Steam/steamapps/common/Oblivion/Data/Oblivion.esm";
        const auto found = files.find(name);
        // Names such as {gone.esp}, {home} or {nowhere/face} end here and become paths in the
        // test's folder, whether or not anything exists there.
        return dir.Path(found == files.end() ? name : found->second);
    }

    // Replaces every {name} in text by the fixture's path of that name.
    std::string Expand(std::string text) const {
        // In "{noface}: ..." open is 0 and close is 7, so 8 characters are replaced and the 6
        // between the braces are the name. Each search starts again at the beginning, so every
        // opening brace needs its closing one and the fixture's paths must not contain braces, or
        // the loop would not end.
        for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
            const std::size_t close = text.find('}', open);
            text.replace(open, close - open + 1, Path(text.substr(open + 1, close - open - 1)));
        }
        return text;
    }

    // Expands each argument by itself, so a path or race name with spaces stays one argument. Text
    // without braces passes unchanged, which lets tests mix finished paths with {name} patterns.
    std::vector<std::string> Arguments(const std::vector<std::string>& pattern) const {
        std::vector<std::string> arguments;
        for (const std::string& argument : pattern) arguments.push_back(Expand(argument));
        return arguments;
    }

    // Outside Windows the converter is started through env, which sets HOME to the test's folder
    // and removes WINEPREFIX, so neither a game nor a Wine prefix of the person running the tests
    // can change the result. env hands on the exit code of the program it runs.
    ProgramRun Run(const std::vector<std::string>& pattern) const {
#ifdef _WIN32
        return RunProgram(Converter(), Arguments(pattern));
#else
        // The converter looks for the game under a home of the test's own.
        std::vector<std::string> arguments = {"-u", "WINEPREFIX", "HOME=" + Path("home"), Converter()};
        // These have to follow the converter's path: env takes the first word that is neither an
        // option nor an assignment as the program, and everything after it as that program's
        // arguments.
        for (const std::string& argument : Arguments(pattern)) arguments.push_back(argument);
        return RunProgram("/usr/bin/env", arguments);
#endif
    }

    // The game with the fixture's master file, installed through Steam in the test's home.
    void InstallGameThroughSteam() const {
        // The constructor does not create home, so without this call a search for an installed
        // game finds nothing. copy_file fails if the target exists, so call it once per test.
        const fs::path data = fs::path(Path("home")) / ".local/share/Steam/steamapps/common/Oblivion/Data";
        fs::create_directories(data);
        fs::copy_file(Path("master"), data / "Oblivion.esm");
    }

    // Declared first, so it is initialised before the other members and destroyed after them.
    TempDir dir;
    const FaceCoefficients coefficients = SampleCoefficients(3);
    // Computed from coefficients and so has to stay below it: members are initialised in the order
    // of their declaration.
    const FaceValues faceGenValues = FaceGenValuesOf(coefficients);
    // Each race in the fixture's files has its own sample number, 4 to 7, and the save's face has
    // 9, so that a face blended from the wrong race shows up in the comparison.
    const FaceValues customValues = SampleRaceValues(5);
    const FaceValues imperialValues = SampleRaceValues(7);
    const SaveGameImage save = MakeSave();
};

// A complete, valid run that the cases extend. It is built before any fixture exists, so the paths
// stay as {name} patterns until Arguments expands them. It names neither --shape nor --tone, so
// cases using it as it is also check that both default to facegen.
const std::vector<std::string> kCustom = {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}",
                                          "--save", "{save}"};

// Takes the first list by value, so kCustom stays unchanged for the other cases.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// ---- Runs that must leave every file as it was --------------------------------

enum class Before { Nothing, BackupFolder, HoldSave, SteamGame };

// The arguments and the expected text are patterns, because the table is built before the test's
// folder is known; the test expands both with the same Expand, so the paths agree.
struct UntouchedCase {
    const char* name;
    std::vector<std::string> arguments;
    Before before;
    ExitCode exitCode;
    std::string says;  // on standard error, or with Done on standard output; {name} is a path
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the one that holds the
// type. Without it a failure would print the case as raw bytes.
void PrintTo(const UntouchedCase& c, std::ostream* out) { *out << c.name; }

class UntouchedTest : public ConverterTest, public testing::WithParamInterface<UntouchedCase> {};

// Compares the whole folder before and after the run, so a stray backup, texture or temporary file
// left in it fails the test as surely as a changed save game does.
TEST_P(UntouchedTest, TellsWhyAndLeavesEveryFileAsItWas) {
    const UntouchedCase& c = GetParam();
    // A folder under the backup's name keeps the converter from writing a file there. It is made
    // before the first snapshot, so it counts as part of the state that must not change.
    if (c.before == Before::BackupFolder) fs::create_directory(Path("backup"));
    const Snapshot before = TakeSnapshot(dir.Root());

    ProgramRun run;
    {
        // The inner block ends the life of held before the second snapshot reads the save game. In
        // cases without HoldSave it is never opened.
        CMyFile held;  // another program's hold on the save game
        if (c.before == Before::HoldSave) {
            ASSERT_TRUE(held.Open(Path("save"), CMyFile::Mode::ReadWrite));
        }
        run = Run(c.arguments);
    }

    EXPECT_EQ(run.exitCode, static_cast<int>(c.exitCode)) << run.out << run.err;
    const std::string says = Expand(c.says);
    // A finished dry run prints a whole report, so its text is searched for one piece. A refusal
    // has to match exactly: a single line with the program's name in front and a newline at the
    // end.
    if (c.exitCode == ExitCode::Done) {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(says), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err, "kestrova-convert: " + says + "\n");
    }
    EXPECT_EQ(TakeSnapshot(dir.Root()), before);
}

#ifdef _WIN32
// On Windows Run does not redirect the search for the game, so the case using this text needs a
// machine on which the game is not registered.
const char kNoGameFound[] =
    "It seems that Oblivion is not installed on your computer or the HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda "
    "Softworks\\Oblivion registry key is not accessible. Name the game's folder with --game FOLDER.";
#else
// {home} is expanded by the test to the folder Run passes as HOME. The places and their order are
// part of the expected text, so a change to the converter's search has to be repeated here.
const char kNoGameFound[] =
    "It seems that Oblivion is not installed on your computer: no installed game was found in any of these places: "
    "{home}/.steam/steam/steamapps/common/Oblivion; {home}/.local/share/Steam/steamapps/common/Oblivion; "
    "{home}/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Oblivion; "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion in {home}/.wine/system.reg. "
    "Name the game's folder with --game FOLDER.";
#endif

// Computed before main starts. MakeSave reads kSaveFace, which is initialised first because it is
// defined further up in the same source file; moving this above it would break that.
const std::string kDryRunOffset = "Face block: at offset " + std::to_string(MakeSave().faceBlockOffset);

// The function at the end turns each case's name into the test's name, so names must be unique and
// made of letters, digits and underscores. The keep case gives one mode as "--shape keep" and the
// other as "--tone=keep", so both ways of writing an option's value are covered.
INSTANTIATE_TEST_SUITE_P(
    Runs, UntouchedTest,
    testing::Values(
        UntouchedCase{"DryRunSaysWhereTheFaceBlockLies", With(kCustom, {"--dry-run"}), Before::Nothing,
                      ExitCode::Done, kDryRunOffset},
        UntouchedCase{"DryRunWritesNoTexture", With(kCustom, {"--dry-run", "--texture", "{picture}"}), Before::Nothing,
                      ExitCode::Done, "Texture:    would be written to {texture}"},
        UntouchedCase{"DryRunOfABuiltInRaceReadsTheGamesMasterFile",
                      {"--dry-run", "--face", "{face}", "--race", "imperial", "--game", "{game}", "--save", "{save}"},
                      Before::Nothing, ExitCode::Done, "Race:       Imperial, found in {master}"},
        UntouchedCase{"MissingSaveIsAUsageError", {"--face", "{face}", "--race", "Nord"}, Before::Nothing,
                      ExitCode::Usage, "missing --save (see --help)"},
        UntouchedCase{"UnknownOptionIsAUsageError", With(kCustom, {"--backup"}), Before::Nothing, ExitCode::Usage,
                      "unknown option '--backup' (see --help)"},
        UntouchedCase{"UnknownModeIsAUsageError", With(kCustom, {"--tone", "pale"}), Before::Nothing,
                      ExitCode::Usage, "--tone takes keep, racial or facegen, not 'pale' (see --help)"},
        UntouchedCase{"KeepingShapeAndToneIsRefused", With(kCustom, {"--shape", "keep", "--tone=keep"}),
                      Before::Nothing, ExitCode::Usage,
                      "--shape and --tone cannot both be keep: the face would not change (see --help)"},
        UntouchedCase{"MissingFaceFile",
                      {"--face", "{missing}", "--race", "x", "--plugin", "{plugin}", "--save", "{save}"},
                      Before::Nothing, ExitCode::FaceFile, "{missing}: Unable to open file."},
        UntouchedCase{"ShortFaceFile", {"--face", "{short}", "--race", "x", "--plugin", "{plugin}", "--save", "{save}"},
                      Before::Nothing, ExitCode::FaceFile, "{short}: This is not a valid FaceGen file."},
        UntouchedCase{"MissingPlugin",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{gone.esp}", "--save", "{save}"},
                      Before::Nothing, ExitCode::Race, "{gone.esp}: Unable to open file."},
        UntouchedCase{"PluginWithoutTheRace",
                      {"--face", "{face}", "--race", "Kestrova", "--plugin", "{plugin}", "--save", "{save}"},
                      Before::Nothing, ExitCode::Race,
                      "{plugin}: The selected race is not found in this file! (race 'Kestrova')"},
        UntouchedCase{"BuiltInRaceMissingFromTheMasterFile",
                      {"--face", "{face}", "--race", "Orc", "--game", "{game}", "--save", "{save}"}, Before::Nothing,
                      ExitCode::Race, "{master}: The selected race is not found in this file! (race 'Orc')"},
        UntouchedCase{"GameFolderWithoutMasterFile",
                      {"--face", "{face}", "--race", "Orc", "--game", "{nogame}", "--save", "{save}"},
                      Before::Nothing, ExitCode::Race,
                      "{nogame-master}: Unable to open file."},
        UntouchedCase{"CustomRaceWithoutItsPlugin", {"--face", "{face}", "--race", kCustomRace, "--save", "{save}"},
                      Before::Nothing, ExitCode::Race,
                      "'Kestrova Highlander' is not one of the game's races; name the plugin of a custom race with "
                      "--plugin"},
        UntouchedCase{"BuiltInRaceWithoutAGameFolder", {"--face", "{face}", "--race", "Nord", "--save", "{save}"},
                      Before::Nothing, ExitCode::Race, kNoGameFound},
        UntouchedCase{"MissingSaveGame",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{gone.ess}"},
                      Before::Nothing, ExitCode::SaveGame, "{gone.ess}: Unable to open file."},
        UntouchedCase{"FileThatIsNotASaveGame",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{notsave}"},
                      Before::Nothing, ExitCode::SaveGame, "{notsave}: This is not an Oblivion save file."},
        UntouchedCase{"SaveGameHeldByAnotherProgram", kCustom, Before::HoldSave, ExitCode::SaveGame,
                      "{save}: Unable to open file."},
        UntouchedCase{"SaveGameWithoutTheFace",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{noface}"},
                      Before::Nothing, ExitCode::FaceNotFound,
                      "{noface}: The necessary data was not found in this file."},
        UntouchedCase{"BackupThatCannotBeMade", kCustom, Before::BackupFolder, ExitCode::BackupRefused,
                      "{backup}: The program was unable to create a backup of your save file. Nothing was written; "
                      "--without-backup converts without one."},
        UntouchedCase{"FaceBlockBeforeTheStartOfTheFile",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{early}"},
                      Before::Nothing, ExitCode::FileError,
                      "{early}: The operation could not be completed: the player's face block lies before the start "
                      "of the file"},
        UntouchedCase{"TextureInAFolderThatIsNotThere", With(kCustom, {"--texture", "{nowhere/face}"}),
                      Before::Nothing, ExitCode::FileError, "{nowhere/face}.jpg: Unable to open file"}),
    [](const testing::TestParamInfo<UntouchedCase>& info) { return std::string(info.param.name); });

// ---- Runs that convert -------------------------------------------------------

enum class BackupAfter { IsTheSave, IsTheOldOne, NoneMade };

// shape and tone are the modes the expected face is blended with. They are not read from the
// arguments, so the two have to be kept in step by hand: racial goes with AllowRacial, facegen or
// no option with ForceFaceGen.
struct ConvertCase {
    const char* name;
    std::vector<std::string> arguments;
    bool builtInRace;  // Imperial from the game's master file, else the custom race
    BlendMode shape, tone;
    Before before;
    bool oldBackup;  // a backup exists before the run
    BackupAfter backup;
    bool textureWritten;
    std::vector<std::string> says;  // lines of the report
};

void PrintTo(const ConvertCase& c, std::ostream* out) { *out << c.name; }

class ConvertsTest : public ConverterTest, public testing::WithParamInterface<ConvertCase> {};

// Builds the expected save game from the fixture's own values and compares complete files, so a
// byte changed outside the face block fails as well as a wrong one inside it.
TEST_P(ConvertsTest, WritesTheFaceAndReportsWhatItDid) {
    const ConvertCase& c = GetParam();
    if (c.before == Before::BackupFolder) fs::create_directory(Path("backup"));
    if (c.before == Before::SteamGame) InstallGameThroughSteam();
    if (c.oldBackup) WriteFileBytes(Path("backup"), kOldBackup);

    const ProgramRun run = Run(c.arguments);

    // Stops here when the run failed, as the checks below would only repeat that failure; the
    // converter's output is added to the message.
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const FaceValues race = c.builtInRace ? imperialValues : customValues;
    EXPECT_EQ(ReadFileBytes(Path("save")),
              WithFaceBlock(save, BlendedFace(kSaveFace, faceGenValues, race, c.shape, c.tone)));
    // IsTheSave compares with the bytes from before the run, so a copy taken after the face was
    // written would fail. NoneMade asks for a regular file and not for mere existence, because in
    // its case a folder already stands at that path.
    switch (c.backup) {
    case BackupAfter::IsTheSave: EXPECT_EQ(ReadFileBytes(Path("backup")), save.bytes); break;
    case BackupAfter::IsTheOldOne: EXPECT_EQ(ReadFileBytes(Path("backup")), kOldBackup); break;
    case BackupAfter::NoneMade: EXPECT_FALSE(fs::is_regular_file(Path("backup"))); break;
    }
    // Asking for a texture is not enough to expect one: the case with {plain} passes --texture
    // too, but its face file has none and no picture may appear.
    if (c.textureWritten) {
        EXPECT_EQ(ReadFileBytes(Path("texture")), kTexture);
    } else {
        EXPECT_FALSE(fs::exists(Path("texture")));
    }
    const std::vector<std::string> lines = Lines(run.out);
    for (const std::string& pattern : c.says) {
        const std::string line = Expand(pattern);
        // Whole lines are compared, so the padding after each label counts. Their order and any
        // further lines are not checked, apart from the closing line below.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nin:\n" << run.out;
    }
    EXPECT_EQ(lines.back(), "Converted: the face is written into the save game.");
}

// The complete line, as the conversion cases compare whole lines; the dry-run text above leaves
// out the size because there a part of the report is enough.
const std::string kFaceBlockLine = "Face block: at offset " + std::to_string(MakeSave().faceBlockOffset) +
                                   " (520 bytes)";

// The Steam case is left out on Windows, where the game is looked up in the registry and the
// test's home plays no part. The two cases with an old backup differ in --rewrite-backup: without
// it the 40 old bytes must survive, with it they must give way to the save game.
INSTANTIATE_TEST_SUITE_P(
    Runs, ConvertsTest,
    testing::Values(
        ConvertCase{"CustomRaceWithTextureAndBackup", With(kCustom, {"--texture", "{picture}"}), false,
                    BlendMode::ForceFaceGen, BlendMode::ForceFaceGen, Before::Nothing, false, BackupAfter::IsTheSave,
                    true,
                    {"Face file:  {face} (with a texture of 7 bytes)",
                     "Race:       Kestrova Highlander, found in {plugin}", "Shape:      facegen",
                     "Tone:       facegen", "Save game:  {save}",
                     "Player:     Kestrova Tern, level 12, in Weynon Priory",
                     kFaceBlockLine, "Texture:    written to {texture}", "Backup:     {backup}"}},
        ConvertCase{"BuiltInRaceFromTheGameFolder",
                    {"--face", "{face}", "--race", "Imperial", "--game", "{game}", "--save", "{save}", "--shape",
                     "racial", "--tone", "keep"},
                    true, BlendMode::AllowRacial, BlendMode::Keep, Before::Nothing, false, BackupAfter::IsTheSave,
                    false, {"Race:       Imperial, found in {master}", "Shape:      racial", "Tone:       keep"}},
#ifndef _WIN32
        ConvertCase{"BuiltInRaceFromTheGameInstalledThroughSteam",
                    {"--face", "{face}", "--race", "Imperial", "--save", "{save}"}, true, BlendMode::ForceFaceGen,
                    BlendMode::ForceFaceGen, Before::SteamGame, false, BackupAfter::IsTheSave, false,
                    {"Race:       Imperial, found in {steam-master}"}},
#endif
        ConvertCase{"ExistingBackupIsKept", kCustom, false, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen,
                    Before::Nothing, true, BackupAfter::IsTheOldOne, false,
                    {"Backup:     none made; the existing {backup} is kept (--rewrite-backup replaces it)"}},
        ConvertCase{"ExistingBackupIsRewrittenWhenAsked", With(kCustom, {"--rewrite-backup", "--shape=keep"}), false,
                    BlendMode::Keep, BlendMode::ForceFaceGen, Before::Nothing, true, BackupAfter::IsTheSave, false,
                    {"Backup:     {backup}"}},
        ConvertCase{"NoBackupWhenAskedToGoOnWithoutOne", With(kCustom, {"--without-backup"}), false,
                    BlendMode::ForceFaceGen, BlendMode::ForceFaceGen, Before::BackupFolder, false,
                    BackupAfter::NoneMade, false,
                    {"Backup:     none made: {backup} cannot be written (--without-backup)"}},
        ConvertCase{"FaceFileWithoutTextureSaysSo",
                    {"--face", "{plain}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{save}",
                     "--texture", "{picture}"},
                    false, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen, Before::Nothing, false,
                    BackupAfter::IsTheSave, false,
                    {"Face file:  {plain} (no texture)", "Texture:    none in the face file; nothing written"}}),
    [](const testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

// ---- The real player's save game ----------------------------------------------

// As the player left it, and with the created potion renamed after the player.
TEST_F(ConverterTest, RealSaveGameChangesInItsFaceBlockAloneAndItsBackupIsAnExactCopy) {
    for (const PotionName& potion : PlayerNamedPotions()) {
        SCOPED_TRACE(potion.what);
        const Bytes original = RealSaveWithPotionName(potion.subrecord);
        // Renaming the potion must not change the file's length; otherwise the block could move
        // and the fixed offset 145940 below would no longer fit each round.
        ASSERT_EQ(original.size(), kRealSaveSize);
        const std::string path = dir.Path(kRealSaveName);
        WriteFileBytes(path, original);
        // Every round uses the same path, and the converter keeps an existing backup. Without this
        // the second round would leave the first round's copy in place and the last check would
        // compare the wrong save. Removing a file that does not exist is no error.
        fs::remove(path + ".kstrv_bak");

        const std::vector<std::string> arguments = {"--face",   "{face}",   "--race", kCustomRace,
                                                    "--plugin", "{plugin}", "--save", path};
        // The dry run has to come first, since it must find the block in the untouched file and
        // leave every byte as it was.
        const ProgramRun dryRun = Run(With(arguments, {"--dry-run"}));
        EXPECT_NE(dryRun.out.find("Face block: at offset 145940 (520 bytes)\n"), std::string::npos) << dryRun.out;
        EXPECT_EQ(ReadFileBytes(path), original);

        const ProgramRun run = Run(arguments);

        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Player:     Kheros, level 16, in Bruma Fighters Guild\n"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("Face block: at offset 145940 (520 bytes)\n"), std::string::npos) << run.out;
        const Bytes converted = ReadFileBytes(path);
        ASSERT_EQ(converted.size(), original.size());
        // An empty face is passed for the save's own, so the expected block must not depend on the
        // old face when both modes are ForceFaceGen.
        const Bytes block = EncodeFaceBlock(
            BlendedFace(FaceValues{}, faceGenValues, customValues, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen));
        // Differences outside the block are counted and reported once, as a misplaced write could
        // otherwise produce a message for every byte of the file.
        std::size_t changedOutside = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            // The end is exclusive: a block of 520 bytes at 145940 covers 145940 to 146459.
            // Indexing converted by the original's size is sound because the sizes were asserted
            // equal above.
            const bool inBlock = i >= kRealSaveFaceBlockOffset && i < kRealSaveFaceBlockOffset + block.size();
            if (inBlock) {
                EXPECT_EQ(converted[i], block[i - kRealSaveFaceBlockOffset]) << "at " << i;
            } else if (converted[i] != original[i]) {
                ++changedOutside;
            }
        }
        EXPECT_EQ(changedOutside, 0u);
        EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
    }
}

// Files in a folder named in Cyrillic, named so on the command line, and a
// race's name searched as the game's tools wrote it: in Windows-1252, which is
// the system's ANSI code page of the tests on Windows.
TEST_F(ConverterTest, ConvertsFilesInAFolderNamedInCyrillicAndSearchesTheRaceInTheGamesCodePage) {
#ifdef _WIN32
    // With another code page the race's name would be turned into other bytes than those in the
    // plugin, so the test is skipped and not failed.
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    // u8path reads the text as UTF-8, where a plain path on Windows would read it in the ANSI code
    // page. The literals therefore have to be compiled as UTF-8, and storing u8string() in a
    // std::string needs C++17, as C++20 returns another type.
    const fs::path folder = fs::u8path(dir.Path("\u042e\u043b\u0438\u044f"));
    fs::create_directory(folder);
    const std::string face = (folder / fs::u8path("\u041b\u0438\u0446\u043e.fg")).u8string();
    const std::string plugin = (folder / fs::u8path("Bret\u00f3n.esp")).u8string();
    const std::string savePath = (folder / fs::u8path("\u0421\u043e\u0445\u0440.ess")).u8string();
    WriteFileBytes(face, BuildFaceGenFile(coefficients));
    // A name mangled to question marks would find the first race.
    WriteFileBytes(plugin,
                   BuildPlugin({RaceRecord("????", SampleRaceValues(3)), RaceRecord("Bret\xF3n", customValues)}));
    WriteFileBytes(savePath, save.bytes);
    const auto arguments = [&](const std::string& race) {
        return std::vector<std::string>{"--face", face, "--race", race, "--plugin", plugin, "--save", savePath};
    };

    const ProgramRun refused = Run(arguments("\u042e\u043b\u0438\u044f"));
    EXPECT_EQ(refused.exitCode, static_cast<int>(ExitCode::Race)) << refused.out << refused.err;
    EXPECT_EQ(refused.err,
              "kestrova-convert: The race's name contains a character that the game's files cannot "
              "hold! (race '\u042e\u043b\u0438\u044f')\n");
    // Also makes sure that the second run starts from the original save game.
    EXPECT_EQ(ReadFileBytes(savePath), save.bytes);

    // The argument holds the accented letter as UTF-8, the two bytes C3 B3, while the plugin holds
    // the single byte F3. The race is found only if the converter recodes the name before it
    // searches, and the report must show it in UTF-8 again.
    const ProgramRun converted = Run(arguments("Bret\u00f3n"));
    EXPECT_EQ(converted.exitCode, static_cast<int>(ExitCode::Done)) << converted.out << converted.err;
    EXPECT_NE(converted.out.find("Race:       Bret\u00f3n, found in " + plugin), std::string::npos) << converted.out;
    const FaceValues expected =
        BlendedFace(kSaveFace, faceGenValues, customValues, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, expected));
    EXPECT_EQ(ReadFileBytes(savePath + ".kstrv_bak"), save.bytes);
}

TEST_F(ConverterTest, HelpListsEveryExitCodeAndVersionIsTheProgramsOwn) {
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Runs from 0 to FileError, so FileError has to remain the highest exit code; one added after
    // it would go unchecked. The spaces around the number keep 1 from being found in a longer
    // number.
    for (int code = 0; code <= static_cast<int>(ExitCode::FileError); ++code) {
        EXPECT_NE(help.out.find("\n  " + std::to_string(code) + "  "), std::string::npos) << code;
    }
    const ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version is joined to the text by the compiler, so KESTROVA_VERSION has to be a string
    // literal.
    EXPECT_EQ(version.out, "kestrova-convert " KESTROVA_VERSION "\n");
}

}  // namespace

// ---- The player's record -------------------------------------------------------

// A character named as the player is, whose change record comes before the
// player's: its copy of the name is stored as the player's is and followed by
// no "MODL". With the structure readable only the player's record is searched;
// with it damaged, the name alone leads, to the namesake, and the report says so.
TEST_F(ConverterTest, FaceGoesIntoThePlayersRecordAndADamagedStructureIsReported) {
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.face = kSaveFace;
    const SaveGameImage image = BuildSaveGame(spec);
    // Raising the byte 12 places before the end by one makes the world spaces no longer end where
    // the file does. The length and all offsets stay the same, so the face blocks can still be
    // compared at the places the image gives.
    const std::size_t worldSpaces = image.bytes.size() - 12;
    Bytes damaged = image.bytes;
    damaged[worldSpaces] = static_cast<std::uint8_t>(damaged[worldSpaces] + 1);
    Bytes withoutCopy = image.bytes;
    // 0x0F is 15, which does not fit the 13 letters of the name, with or without a closing zero,
    // so the player's copy no longer counts as one. The namesake's copy is left intact and must
    // not be taken in its place.
    withoutCopy[image.faceNameOffset - 1] = 0x0F;  // the player's copy's length byte

    const std::string notChecked =
        "Structure:  not checked, as it is not readable (the world spaces do not end at the end of the file): the "
        "face block is found by the player's name alone";
    // content refers to the three byte vectors above, which have to outlive the loop. An empty
    // faceBlock means that the converter must refuse the file.
    const struct {
        const char* what;
        const Bytes& content;
        ExitCode exitCode;
        std::optional<std::size_t> faceBlock;
        bool structureRead;
    } cases[] = {
        {"structure readable", image.bytes, ExitCode::Done, image.faceBlockOffset, true},
        {"structure damaged", damaged, ExitCode::Done, image.namesakeFaceBlockOffsets.at(0), false},
        {"no stored copy in the player's record", withoutCopy, ExitCode::FaceNotFound, std::nullopt, true},
    };
    const FaceValues blended =
        BlendedFace(kSaveFace, faceGenValues, customValues, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path("namesake.ess");
        WriteFileBytes(path, c.content);
        // A backup from the round before would be kept, and would also break the check that a
        // refused run leaves none.
        fs::remove(path + ".kstrv_bak");
        const std::vector<std::string> arguments = {"--face",   "{face}",   "--race", kCustomRace,
                                                    "--plugin", "{plugin}", "--save", path};

        const ProgramRun dryRun = Run(With(arguments, {"--dry-run"}));
        EXPECT_EQ(dryRun.exitCode, static_cast<int>(c.exitCode)) << dryRun.out << dryRun.err;
        EXPECT_EQ(ReadFileBytes(path), c.content);
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, static_cast<int>(c.exitCode)) << run.out << run.err;

        // The dry run and the real one must report the same block, or the same refusal, so both
        // outputs go through the same checks.
        for (const ProgramRun* each : {&dryRun, &run}) {
            const std::vector<std::string> lines = Lines(each->out);
            // Checks both directions: the notice must appear when the structure is unreadable and
            // must be absent when it was read, even if the run is then refused.
            EXPECT_EQ(std::find(lines.begin(), lines.end(), notChecked) != lines.end(), !c.structureRead) << each->out;
            if (c.faceBlock) {
                const std::string faceLine = "Face block: at offset " + std::to_string(*c.faceBlock) + " (520 bytes)";
                EXPECT_NE(std::find(lines.begin(), lines.end(), faceLine), lines.end()) << faceLine << "\nin:\n"
                                                                                        << each->out;
            } else {
                EXPECT_EQ(each->err,
                          "kestrova-convert: " + path + ": The necessary data was not found in this file.\n");
            }
        }
        if (c.faceBlock) {
            // Put together from the case's own bytes and offset, because image describes the
            // undamaged file and the player's block, while the damaged case expects the face in
            // the namesake's.
            SaveGameImage expected;
            expected.bytes = c.content;
            expected.faceBlockOffset = *c.faceBlock;
            EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(expected, blended));
            EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), c.content);
        } else {
            EXPECT_EQ(ReadFileBytes(path), c.content);
            // A refused save game must not leave a backup behind, so the converter may create one
            // only after the face block has been found.
            EXPECT_FALSE(fs::exists(path + ".kstrv_bak"));
        }
    }
}

}  // namespace kestrova
