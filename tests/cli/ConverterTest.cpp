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
#include "core/files/MyFile.h"
#include "core/races/BuiltInRaces.h"
#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/Utf8Text.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

// The report lines expected below say "with a texture of 7 bytes", so a change of this array's
// length must be carried over to that text.
const Bytes kTexture = {0xFF, 0xD8, 0x10, 0x20, 0x30, 0xFF, 0xD9};
// Round brackets ask for 40 bytes of one value; braces would make a vector of just two bytes. The
// content is like no save game built here, so a backup that was kept can be told from one made by
// the run.
const Bytes kOldBackup(40, 0x42);
// Two expected texts below spell this name out instead of using the constant: the refusal of a
// custom race without its plugin and the report's "Race:" line. They must change together with it.
const char kCustomRace[] = "Kestrova Highlander";

// The two parts are joined with nothing between them, so any separator has to come from one of
// them.
std::string Converter() { return OwnFolder() + KESTROVA_CONVERT_PATH; }

// Every file and folder under root: its path, and its bytes (a folder has none
// and is marked as one).
using Snapshot = std::map<std::string, std::pair<bool, Bytes>>;

// Two snapshots compare equal only if no file or folder was added, removed or changed in content
// under the same root. Times and permissions are not compared. Every file is read whole, so a
// snapshot has to be taken while nothing holds a file of the folder locked.
Snapshot TakeSnapshot(const std::string& root) {
    Snapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const bool folder = entry.is_directory();
        // A folder cannot be read as a file, so it gets empty bytes; the flag then keeps it apart
        // from an empty file, which would otherwise look the same.
        snapshot[entry.path().string()] = {folder, folder ? Bytes{} : ReadFileBytes(entry.path().string())};
    }
    return snapshot;
}

// Splits at each '\n' and drops it. "a\nb\n" gives "a" and "b", with no empty line for the closing
// newline; "a\n\nb" gives "a", "" and "b"; a last line without a newline still counts, and an
// empty text gives no lines. The tests use the count to check that an error takes up one line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further newline, end is npos and the length asked for is far too large; substr
        // cuts it to what is left of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The face the save game holds before the run.
const FaceValues kSaveFace = SampleRaceValues(9);

// The custom races of the user's plugin, which builds on the game's master
// file, and their form IDs in the save games, whose load order is the master
// file and that plugin.
const char kPluginName[] = "races.esp";
// The first argument matches the one master file the plugin is built with in the fixture,
// Oblivion.esm. Give the plugin another master and these two IDs have to follow.
const std::uint32_t kLowlanderInPlugin = OwnFormId(1, 0xD62);
const std::uint32_t kHighlanderInPlugin = OwnFormId(1, 0xD63);
// The top byte is the place in the save game's list of plugins, counted from 0: races.esp comes
// second, hence 01. The lower three bytes, 000D63, are the same record number that
// kHighlanderInPlugin is made from.
const std::uint32_t kHighlanderInSave = 0x01000D63;
// Top byte 00 stands for the first file of the list, the master file. The same ID is in the table
// of built-in races in the test of the translated master file.
const std::uint32_t kImperialFormId = 0x00000907;

// A save game whose player is of the race of that form ID: by default the
// custom race's.
SaveGameImage MakeSave(std::uint32_t raceFormId = kHighlanderInSave) {
    // This is also called while the file's constants are set up, for kDryRunOffset and
    // kFaceBlockLine. Constants of one source file are initialised from top to bottom, so whatever
    // is read here, kSaveFace above all, has to stay defined above those two.
    SaveGameSpec spec;
    spec.decoyCount = 2;
    spec.face = kSaveFace;
    // The order is the load order that the form IDs count in. With the two swapped, 0x01000D63
    // would point into the master file and the player would no longer be of the custom race.
    spec.plugins = {"Oblivion.esm", kPluginName};
    spec.raceFormId = raceFormId;
    return BuildSaveGame(spec);
}

// The user's files, and the converter run on them.
class ConverterTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so each one starts with these files fresh and
    // may overwrite them. The members declared at the end of the class are initialised before this
    // body runs, which is why dir, coefficients and save can be used here.
    ConverterTest() {
        WriteFileBytes(Path("face"), BuildFaceGenFile(coefficients, kTexture));
        WriteFileBytes(Path("plain"), BuildFaceGenFile(coefficients));
        // Cut down at 200, this is the face file that a run has to refuse as not a valid FaceGen
        // file.
        WriteFileBytes(Path("short"), CutFile(BuildFaceGenFile(coefficients), 200));
        // Another race stands in front of the wanted one, with values of its own. A converter that
        // took the first race of the plugin would write a face built from sample 4 instead of
        // customValues, and the comparison of the save game would fail.
        WriteFileBytes(Path("plugin"),
                       PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Kestrova Lowlander", SampleRaceValues(4),
                                                                       kLowlanderInPlugin),
                                                            RaceRecord(kCustomRace, customValues, kHighlanderInPlugin)}));
        // WriteFileBytes gets a path two levels down, so the folders are made first. The folder
        // that {nogame} names is made nowhere, and the case of a game folder without its master
        // file depends on that.
        fs::create_directories(fs::path(dir.Path("game")) / "Data");
        // Holds just Breton and Imperial. The case that asks for Orc relies on that race being
        // absent, and Breton in front of Imperial shows up a lookup that takes the first record.
        WriteFileBytes(Path("master"), BuildPlugin({RaceRecord("Breton", SampleRaceValues(6)),
                                                    RaceRecord("Imperial", imperialValues)}));
        // By default the player is of the custom race. Tests that fit a built-in race write a save
        // game of that race over this one before the run.
        WriteFileBytes(Path("save"), save.bytes);
        // The name stands in the header and the filler does not repeat it, so a search by name
        // finds no second copy and the run ends with FaceNotFound.
        Bytes withoutFace = BuildSaveGameHeader("Kestrova Tern", 14);
        withoutFace.insert(withoutFace.end(), 900, 0xEE);
        WriteFileBytes(Path("noface"), withoutFace);
        // The name comes again too near the start for a face block before it.
        Bytes tooEarly = BuildSaveGameHeader("Kestrova Tern", 14);
        // Here the second copy of the name is found, unlike in the noface file, so the run gets
        // further and ends with FileError because of where the block would have to start.
        tooEarly.insert(tooEarly.end(), 10, 0xEE);
        AppendStoredName(tooEarly, "Kestrova Tern");
        AppendText(tooEarly, "NPC_");
        tooEarly.insert(tooEarly.end(), 900, 0xEE);
        WriteFileBytes(Path("early"), tooEarly);
        Bytes notSave;
        // Differs from the game's signature TES4SAVEGAME in the last letter alone, so a check that
        // compared fewer letters would let it through.
        AppendText(notSave, "TES4SAVEGAMF and more");
        WriteFileBytes(Path("notsave"), notSave);
    }

    // The fixture's files by a short name; a name it does not know is a path in its folder.
    std::string Path(const std::string& name) const {
        // The table is built once and shared by all tests of the process, so it holds bare file
        // names; the folder, which differs from test to test, is added on each call. "backup" has
        // to stay the name of "save" plus .kstrv_bak, the ending that the converter gives its
        // backups.
        static const std::map<std::string, std::string> files = {
            {"face", "face.fg"},        {"plain", "plain.fg"},         {"short", "short.fg"},
            {"plugin", "races.esp"},    {"save", "save.ess"},          {"noface", "noface.ess"},
            {"early", "early.ess"},     {"notsave", "notsave.ess"},    {"backup", "save.ess.kstrv_bak"},
            {"texture", "picture.jpg"},    {"missing", "missing.fg"}};
        // A game folder's master file, as the converter names it from the folder.
        if (name == "master") return (fs::path(dir.Path("game")) / "Data" / "Oblivion.esm").string();
        // Used only to spell the path expected in an error message; no file is created there.
        if (name == "nogame-master") return (fs::path(dir.Path("nogame")) / "Data" / "Oblivion.esm").string();
        if (name == "game") return dir.Path("game");
        // Joined with plain slashes under the home that Run passes on, so it matches the path
        // which the converter builds itself from HOME and reports. It has to name the file that
        // InstallGameThroughSteam creates.
        if (name == "steam-master")
            return Path("home") + "/.local/share/Steam/steamapps/common/Oblivion/Data/Oblivion.esm";
        // A name outside the table is taken as it stands, and some patterns count on it: {picture}
        // becomes a path without an ending, while {texture} is picture.jpg in the same folder. So
        // the tests ask for the one and expect the other, which checks that the converter adds
        // .jpg.
        const auto found = files.find(name);
        return dir.Path(found == files.end() ? name : found->second);
    }

    // Replaces every {name} in text by the fixture's path of that name.
    std::string Expand(std::string text) const {
        // Each round replaces the first '{' and its partner. In "{nowhere/face}.jpg" they are at 0
        // and 13, so 14 characters give way to the path and ".jpg" stays. The search then starts
        // again from the front, so the loop ends only if the inserted paths hold no '{'
        // themselves, and each '{' in a pattern needs its '}'.
        for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
            const std::size_t close = text.find('}', open);
            text.replace(open, close - open + 1, Path(text.substr(open + 1, close - open - 1)));
        }
        return text;
    }

    // Arguments without braces, such as option names or full paths worked out by a test, pass
    // through unchanged, so patterns and finished paths can be mixed in one list.
    std::vector<std::string> Arguments(const std::vector<std::string>& pattern) const {
        std::vector<std::string> arguments;
        for (const std::string& argument : pattern) arguments.push_back(Expand(argument));
        return arguments;
    }

    ProgramRun Run(const std::vector<std::string>& pattern) const {
#ifdef _WIN32
        // On this system the game is looked up in the registry, as kNoGameFound says, so no home
        // folder is passed on.
        return RunProgram(Converter(), Arguments(pattern));
#else
        // The converter looks for the game under a home of the test's own.
        std::vector<std::string> arguments = {"-u", "WINEPREFIX", "HOME=" + Path("home"), Converter()};
        // The words before these are for env. "-u WINEPREFIX" drops a variable that the tester's
        // own shell may have set, so that the registry file is looked for under {home}/.wine, as
        // kNoGameFound expects. HOME= has to come before the program's path, since env hands
        // everything after that path to the program.
        for (const std::string& argument : Arguments(pattern)) arguments.push_back(argument);
        // env replaces itself with the converter, so the exit code seen by the test is the
        // converter's own.
        return RunProgram("/usr/bin/env", arguments);
#endif
    }

    // The game with the fixture's master file, installed through Steam in the test's home.
    void InstallGameThroughSteam() const {
        // Without this call the home folder does not exist at all, and a built-in race without
        // --game ends with kNoGameFound. The folder chosen here is the second of the places listed
        // in that message.
        const fs::path data = fs::path(Path("home")) / ".local/share/Steam/steamapps/common/Oblivion/Data";
        // Makes every missing level, the home itself included; copy_file would fail if the
        // target's folder were not there.
        fs::create_directories(data);
        fs::copy_file(Path("master"), data / "Oblivion.esm");
    }

    // Members are initialised in the order they are declared in: faceGenValues is worked out from
    // coefficients, so it has to stay below it.
    TempDir dir;
    const FaceCoefficients coefficients = SampleCoefficients(3);
    const FaceValues faceGenValues = FaceGenValuesOf(coefficients);
    // Each race in the fixture's files has a sample number of its own: 4 and 5 in the plugin, 6
    // and 7 in the master file, with 9 for the face in the save game. Values taken from the wrong
    // source then show in the comparison.
    const FaceValues customValues = SampleRaceValues(5);
    const FaceValues imperialValues = SampleRaceValues(7);
    // The two save games are built alike but for the player's race. The converter also compares
    // that race with the one asked for, so a test has to write the one that fits its --race or
    // pass --any-race.
    const SaveGameImage save = MakeSave();
    const SaveGameImage imperialSave = MakeSave(kImperialFormId);
};

// The shortest full run with the custom race. It ends in a complete option and value, so further
// options can be put after it. The names in braces are filled in by Run, since there is no folder
// yet when this list is made.
const std::vector<std::string> kCustom = {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}",
                                          "--save", "{save}"};

// The first list is taken by value, so shared lists such as kCustom stay as they are and the
// caller gets an extended copy.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// ---- Runs that must leave every file as it was --------------------------------

// ImperialSave: the save game's player is Imperial, not of the custom race.
enum class Before { Nothing, BackupFolder, HoldSave, SteamGame, ImperialSave };

// Parameters are made before any fixture has its temporary folder, so arguments and says can hold
// only {name} patterns; the test body expands them once the folder exists.
struct UntouchedCase {
    const char* name;
    std::vector<std::string> arguments;
    Before before;
    ExitCode exitCode;
    std::string says;  // on standard error, or with Done on standard output; {name} is a path
};

// GoogleTest finds this through the type's namespace and prints the case's name in its messages,
// in place of a dump of the object's bytes. It has to stay in the same namespace as the struct.
void PrintTo(const UntouchedCase& c, std::ostream* out) { *out << c.name; }

class UntouchedTest : public ConverterTest, public testing::WithParamInterface<UntouchedCase> {};

TEST_P(UntouchedTest, TellsWhyAndLeavesEveryFileAsItWas) {
    const UntouchedCase& c = GetParam();
    // A folder in the place of the backup file keeps the converter from creating that file. It is
    // made before the snapshot, so it belongs to the state that has to come out unchanged.
    if (c.before == Before::BackupFolder) fs::create_directory(Path("backup"));
    if (c.before == Before::ImperialSave) WriteFileBytes(Path("save"), imperialSave.bytes);
    // Taken after all preparations and right before the run, so that any difference at the end is
    // the converter's doing.
    const Snapshot before = TakeSnapshot(dir.Root());

    ProgramRun run;
    {
        // Lives only in the inner braces: the hold has to last through the run but be over before
        // the snapshot at the end reads the save game.
        CMyFile held;  // another program's hold on the save game
        if (c.before == Before::HoldSave) {
            // Without the hold the converter would just convert the save game, and the later
            // checks would fail for a misleading reason, so the test stops here.
            ASSERT_TRUE(held.Open(Path("save"), CMyFile::Mode::ReadWrite));
        }
        run = Run(c.arguments);
    }

    EXPECT_EQ(run.exitCode, static_cast<int>(c.exitCode)) << run.out << run.err;
    const std::string says = Expand(c.says);
    // A successful dry run may print a whole report, so its text is only searched for. A failure
    // has to give exactly one line: "{missing}: Unable to open file." has to arrive as
    // "kestrova-convert: ", the path of missing.fg, the message and a newline, with nothing else
    // around it.
    if (c.exitCode == ExitCode::Done) {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(says), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err, "kestrova-convert: " + says + "\n");
    }
    // Applies to the dry runs as well, which end with Done but may not leave a backup, a texture
    // or a temporary file behind.
    EXPECT_EQ(TakeSnapshot(dir.Root()), before);
}

#ifdef _WIN32
const char kNoGameFound[] =
    "It seems that Oblivion is not installed on your computer or the HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda "
    "Softworks\\Oblivion registry key is not accessible. Name the game's folder with --game FOLDER.";
#else
// Lists the places in the order in which the converter has to report them. {home} is the folder
// that Run passes as HOME, and the last place holds only because Run drops WINEPREFIX.
const char kNoGameFound[] =
    "It seems that Oblivion is not installed on your computer: no installed game was found in any of these places: "
    "{home}/.steam/steam/steamapps/common/Oblivion; {home}/.local/share/Steam/steamapps/common/Oblivion; "
    "{home}/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Oblivion; "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion in {home}/.wine/system.reg. "
    "Name the game's folder with --game FOLDER.";
#endif

// Leaves out the block's size, which is enough because the text is searched for inside the report.
// It calls MakeSave during start-up and so has to stay below the constants which that function
// reads.
const std::string kDryRunOffset = "Face block: at offset " + std::to_string(MakeSave().faceBlockOffset);

// GoogleTest builds the test names from the lambda's result, so each name has to be unique and
// made of letters and digits. The cases also fix the order of the checks: the two with a bad face
// file ask for race "x", which the plugin does not hold, and still have to end with FaceFile, so
// the face file is read before the race is looked up.
INSTANTIATE_TEST_SUITE_P(
    Runs, UntouchedTest,
    testing::Values(
        UntouchedCase{"DryRunSaysWhereTheFaceBlockLies", With(kCustom, {"--dry-run"}), Before::Nothing,
                      ExitCode::Done, kDryRunOffset},
        UntouchedCase{"DryRunWritesNoTexture", With(kCustom, {"--dry-run", "--texture", "{picture}"}), Before::Nothing,
                      ExitCode::Done, "Texture:    would be written to {texture}"},
        UntouchedCase{"DryRunOfABuiltInRaceReadsTheGamesMasterFile",
                      {"--dry-run", "--face", "{face}", "--race", "imperial", "--game", "{game}", "--save", "{save}"},
                      Before::ImperialSave, ExitCode::Done, "Race:       Imperial, found in {master}"},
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
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{noface}",
                       "--by-name"},
                      Before::Nothing, ExitCode::FaceNotFound,
                      "{noface}: The necessary data was not found in this file."},
        UntouchedCase{"BackupThatCannotBeMade", kCustom, Before::BackupFolder, ExitCode::BackupRefused,
                      "{backup}: The program was unable to create a backup of your save file. Nothing was written; "
                      "--without-backup converts without one."},
        UntouchedCase{"FaceBlockBeforeTheStartOfTheFile",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{early}",
                       "--by-name"},
                      Before::Nothing, ExitCode::FileError,
                      "{early}: The operation could not be completed: the player's face block lies before the start "
                      "of the file"},
        UntouchedCase{"TextureInAFolderThatIsNotThere", With(kCustom, {"--texture", "{nowhere/face}"}),
                      Before::Nothing, ExitCode::FileError, "{nowhere/face}.jpg: Unable to open file"}),
    [](const testing::TestParamInfo<UntouchedCase>& info) { return std::string(info.param.name); });

// ---- Runs that convert -------------------------------------------------------

enum class BackupAfter { IsTheSave, IsTheOldOne, NoneMade };

// The flags describe both the preparation and the expected result. oldBackup and
// Before::BackupFolder exclude each other, because a file and a folder cannot share the backup's
// path.
struct ConvertCase {
    const char* name;
    std::vector<std::string> arguments;
    bool builtInRace;  // Imperial from the game's master file, else the custom race
    // The modes that the expected face is computed with, not the ones that the run is given: they
    // have to agree with arguments by hand. Options left out mean ForceFaceGen for both, and
    // "racial" on the command line means AllowRacial.
    BlendMode shape, tone;
    Before before;
    bool oldBackup;  // a backup exists before the run
    BackupAfter backup;
    bool textureWritten;
    // Each entry has to equal a whole line of the report once its names are filled in, spaces
    // after the colon included; part of a line does not match.
    std::vector<std::string> says;  // lines of the report
};

void PrintTo(const ConvertCase& c, std::ostream* out) { *out << c.name; }

class ConvertsTest : public ConverterTest, public testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertsTest, WritesTheFaceAndReportsWhatItDid) {
    const ConvertCase& c = GetParam();
    if (c.before == Before::BackupFolder) fs::create_directory(Path("backup"));
    if (c.before == Before::SteamGame) InstallGameThroughSteam();
    // The old content fits no save game, so the switch below can tell a backup kept from one
    // rewritten.
    if (c.oldBackup) WriteFileBytes(Path("backup"), kOldBackup);
    // The player is of the race the face is fitted to.
    const SaveGameImage& original = c.builtInRace ? imperialSave : save;
    // Needed for the Imperial cases, as the fixture has written the save game of the custom race;
    // for the others it writes the same bytes again.
    WriteFileBytes(Path("save"), original.bytes);

    const ProgramRun run = Run(c.arguments);

    // If the run failed, the comparisons below would only add noise, so the test stops here and
    // shows both outputs.
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const FaceValues race = c.builtInRace ? imperialValues : customValues;
    // Compares the whole file and not just the block, so a byte changed elsewhere in the save game
    // fails the test too.
    EXPECT_EQ(ReadFileBytes(Path("save")),
              WithFaceBlock(original, BlendedFace(kSaveFace, faceGenValues, race, c.shape, c.tone)));
    // IsTheSave compares with the save game from before the run: a backup made after the face was
    // written would differ from it.
    switch (c.backup) {
    case BackupAfter::IsTheSave: EXPECT_EQ(ReadFileBytes(Path("backup")), original.bytes); break;
    case BackupAfter::IsTheOldOne: EXPECT_EQ(ReadFileBytes(Path("backup")), kOldBackup); break;
    // Asks for a regular file and not for mere existence, because in this case the folder that
    // blocked the backup is still there.
    case BackupAfter::NoneMade: EXPECT_FALSE(fs::is_regular_file(Path("backup"))); break;
    }
    // Covers three situations without a texture: none asked for, none in the face file, and one
    // that was asked for but has nothing to come from.
    if (c.textureWritten) {
        EXPECT_EQ(ReadFileBytes(Path("texture")), kTexture);
    } else {
        EXPECT_FALSE(fs::exists(Path("texture")));
    }
    const std::vector<std::string> lines = Lines(run.out);
    for (const std::string& pattern : c.says) {
        const std::string line = Expand(pattern);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nin:\n" << run.out;
    }
    // It has to be the very last line, so nothing may be reported after the conversion is declared
    // done.
    EXPECT_EQ(lines.back(), "Converted: the face is written into the save game.");
}

// This one is matched as a whole line and so carries the size, 520 bytes, the length of the face
// block, which the test of the full disk counts with too.
const std::string kFaceBlockLine = "Face block: at offset " + std::to_string(MakeSave().faceBlockOffset) +
                                   " (520 bytes)";

// The case with --rewrite-backup also gives its shape as "--shape=keep", so both ways of writing a
// value are run. The one with --without-backup needs the blocking folder: it covers a backup that
// cannot be made. The Steam case is limited to systems where Run can pass a home of the test's
// own.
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

// ---- Options refused, failures with a texture asked for, and what the report says

const Bytes kOldTexture = {0x01, 0x02, 0x03};

// problem is only the middle of the message; the test puts the program's name in front and " (see
// --help)" behind it.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string problem;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// A backup and a texture of the user's are already there: an option taken
// wrongly would replace them, or convert the save game.
class UsageRefusedTest : public ConverterTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(UsageRefusedTest, RefusesWithTheUsageCodeAndChangesNoFile) {
    const UsageCase& c = GetParam();
    // Both files lie where the options would write, and their contents are unlike anything that a
    // run would produce, so a replacement shows in the snapshot.
    WriteFileBytes(Path("backup"), kOldBackup);
    WriteFileBytes(Path("texture"), kOldTexture);
    const Snapshot before = TakeSnapshot(dir.Root());

    const ProgramRun run = Run(c.arguments);

    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Usage)) << run.out << run.err;
    // The options have to be refused before the first line of the report is printed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrova-convert: " + c.problem + " (see --help)\n");
    EXPECT_EQ(TakeSnapshot(dir.Root()), before);
}

// Built from kCustom at start-up, so it has to stay below it. It asks for {picture}, which the
// converter writes as {texture}.
const std::vector<std::string> kCustomWithTexture = With(kCustom, {"--texture", "{picture}"});

// A flag with a value is refused even when the value says "no", because dropping the value would
// turn the flag on. Empty values are tried both as "--plugin=" and as a separate empty argument,
// which may reach the parser by different ways.
INSTANTIATE_TEST_SUITE_P(
    Options, UsageRefusedTest,
    testing::Values(
        UsageCase{"FlagGivenAValue", With(kCustomWithTexture, {"--rewrite-backup=no"}),
                  "unknown option '--rewrite-backup=no'"},
        UsageCase{"FlagGivenAValueToGoOnWithoutBackup", With(kCustomWithTexture, {"--without-backup=yes"}),
                  "unknown option '--without-backup=yes'"},
        UsageCase{"FlagGivenAValueForADryRun", With(kCustomWithTexture, {"--dry-run=no"}),
                  "unknown option '--dry-run=no'"},
        UsageCase{"SaveGivenLastWithNothingAfterIt",
                  {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save"},
                  "--save needs a value"},
        UsageCase{"TextureGivenLastWithNothingAfterIt", With(kCustom, {"--texture"}), "--texture needs a value"},
        UsageCase{"ToneGivenLastWithNothingAfterIt", With(kCustomWithTexture, {"--tone"}), "--tone needs a value"},
        UsageCase{
            "EmptyPlugin",
            {"--face", "{face}", "--race", kCustomRace, "--plugin=", "--save", "{save}", "--texture", "{picture}"},
            "--plugin needs a value that is not empty"},
        UsageCase{"EmptyPluginGivenApart",
                  {"--face", "{face}", "--race", kCustomRace, "--plugin", "", "--save", "{save}"},
                  "--plugin needs a value that is not empty"},
        UsageCase{"EmptyTexture", With(kCustom, {"--texture="}), "--texture needs a value that is not empty"},
        UsageCase{"EmptyTextureGivenApart", With(kCustom, {"--texture", ""}),
                  "--texture needs a value that is not empty"},
        UsageCase{"PluginTogetherWithGame", With(kCustomWithTexture, {"--game", "{game}"}),
                  "--plugin and --game exclude each other: a custom race is read from its plugin alone"},
        UsageCase{"RaceLeftOut",
                  {"--face", "{face}", "--plugin", "{plugin}", "--save", "{save}", "--texture", "{picture}"},
                  "missing --race"},
        UsageCase{
            "RaceLeftOutForTheGame", {"--face", "{face}", "--game", "{game}", "--save", "{save}"}, "missing --race"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// Every failure but a file error, with a texture asked for: nothing of it is
// written, and a texture file already there stays as it was.
class FailureWithTextureTest : public ConverterTest, public testing::WithParamInterface<UntouchedCase> {};

// Always expects an error line on standard error, so a case with ExitCode::Done does not fit here,
// although it has the same type as the cases of UntouchedTest.
TEST_P(FailureWithTextureTest, WritesNoTextureAndLeavesEveryFileAsItWas) {
    const UntouchedCase& c = GetParam();
    if (c.before == Before::BackupFolder) fs::create_directory(Path("backup"));
    // Both rounds use the same folder. That works because the first round has to leave everything
    // unchanged, so the second starts from the same files plus the old texture.
    for (const bool textureThere : {false, true}) {
        SCOPED_TRACE(textureThere ? "a texture file there before" : "no texture file there before");
        if (textureThere) WriteFileBytes(Path("texture"), kOldTexture);
        // Taken anew in each round, since the old texture is added for the second one.
        const Snapshot before = TakeSnapshot(dir.Root());

        ProgramRun run;
        {
            CMyFile held;  // another program's hold on the save game
            if (c.before == Before::HoldSave) {
                ASSERT_TRUE(held.Open(Path("save"), CMyFile::Mode::ReadWrite));
            }
            // --replace: the failure, not the texture file already there, stops the run.
            std::vector<std::string> texture = {"--texture", "{picture}"};
            if (textureThere) texture.push_back("--replace");
            run = Run(With(c.arguments, texture));
        }

        EXPECT_EQ(run.exitCode, static_cast<int>(c.exitCode)) << run.out << run.err;
        EXPECT_EQ(run.err, "kestrova-convert: " + Expand(c.says) + "\n");
        // The report may not speak of the texture at all, not even to say that it was going to be
        // written.
        EXPECT_EQ(run.out.find("Texture:"), std::string::npos) << run.out;
        EXPECT_EQ(TakeSnapshot(dir.Root()), before);
    }
}

// Failures that also appear in UntouchedTest, here with a texture asked for. Among them the
// refused backup comes latest in a run, which shows that the texture is not written before the
// backup is settled.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureWithTextureTest,
    testing::Values(
        UntouchedCase{"FaceFileThatIsNotOne",
                      {"--face", "{short}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{save}"},
                      Before::Nothing,
                      ExitCode::FaceFile,
                      "{short}: This is not a valid FaceGen file."},
        UntouchedCase{"PluginWithoutTheRace",
                      {"--face", "{face}", "--race", "Kestrova", "--plugin", "{plugin}", "--save", "{save}"},
                      Before::Nothing,
                      ExitCode::Race,
                      "{plugin}: The selected race is not found in this file! (race 'Kestrova')"},
        UntouchedCase{"BuiltInRaceWithoutAGameFolder",
                      {"--face", "{face}", "--race", "Nord", "--save", "{save}"},
                      Before::Nothing,
                      ExitCode::Race,
                      kNoGameFound},
        UntouchedCase{"FileThatIsNotASaveGame",
                      {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{notsave}"},
                      Before::Nothing,
                      ExitCode::SaveGame,
                      "{notsave}: This is not an Oblivion save file."},
        UntouchedCase{"SaveGameHeldByAnotherProgram", kCustom, Before::HoldSave, ExitCode::SaveGame,
                      "{save}: Unable to open file."},
        UntouchedCase{
            "SaveGameWithoutTheFace",
            {"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{noface}", "--by-name"},
            Before::Nothing,
            ExitCode::FaceNotFound,
            "{noface}: The necessary data was not found in this file."},
        UntouchedCase{"BackupThatCannotBeMade", kCustom, Before::BackupFolder, ExitCode::BackupRefused,
                      "{backup}: The program was unable to create a backup of your save file. Nothing was written; "
                      "--without-backup converts without one."}),
    [](const testing::TestParamInfo<UntouchedCase>& info) { return std::string(info.param.name); });

// Asks for a texture that the face file does not hold, in a dry run, where two wordings could
// compete: "would be written to" and "none in the face file". Only the second is true here, so the
// first may not appear.
TEST_F(ConverterTest, DryRunOfAFaceWithoutATextureSaysThatNoTextureWouldBeWritten) {
    const Snapshot before = TakeSnapshot(dir.Root());
    const ProgramRun run = Run({"--face", "{plain}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", "{save}",
                                "--texture", "{picture}", "--dry-run"});

    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Expand("Face file:  {plain} (no texture)")), lines.end())
        << run.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Texture:    none in the face file; nothing written"), lines.end())
        << run.out;
    EXPECT_EQ(run.out.find("would be written"), std::string::npos) << run.out;
    EXPECT_EQ(TakeSnapshot(dir.Root()), before);
}

// The flag is named on standard error as the way on, never in the report as if it had been given.
TEST_F(ConverterTest, RunStoppedForWantOfABackupDoesNotReportGoingOnWithoutOne) {
    // The folder in the backup's place makes the converter stop, as the command line does not hold
    // --without-backup.
    fs::create_directory(Path("backup"));
    const ProgramRun run = Run(kCustomWithTexture);

    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::BackupRefused)) << run.out << run.err;
    EXPECT_EQ(run.out.find("--without-backup"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Backup:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Converted"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, Expand("kestrova-convert: {backup}: The program was unable to create a backup of your save "
                              "file. Nothing was written; --without-backup converts without one.\n"));
}

// A custom race's name is measured in characters, not in the bytes of their
// UTF-8 spelling: an accented letter takes two.
struct LongNameCase {
    // letters has to be at least 1, because the test builds a second name that is one letter
    // shorter and the subtraction would wrap round.
    const char* name;
    std::size_t letters;  // of "é"
    bool converts;        // else refused as too long
};

void PrintTo(const LongNameCase& c, std::ostream* out) { *out << c.name; }

class LongRaceNameTest : public ConverterTest, public testing::WithParamInterface<LongNameCase> {};

TEST_P(LongRaceNameTest, IsTakenUpTo254Characters) {
#ifdef _WIN32
    // The name has to be expressible in the system's ANSI code page; with another one the letter
    // could be lost before the converter measures the name, so the result would say nothing about
    // the limit.
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    const LongNameCase& c = GetParam();
    std::string name;
    // Two bytes are added per letter: 200 letters make 400 bytes and 254 make 508. A limit of 254
    // counted in bytes would therefore refuse the two cases that have to convert.
    for (std::size_t i = 0; i < c.letters; ++i) name += "\u00e9";
    // The game's files spell the name in Windows-1252. The race before it ends
    // in all but one of its letters, so that a name searched cut short finds
    // the wrong race.
    const FaceValues raceValues = SampleRaceValues(11);
    // In the file each letter is the single byte E9. For 254 letters the first race is "a" and 253
    // of them, the second 254 of them, and only the second has raceValues.
    WriteFileBytes(Path("long.esp"),
                   BuildPlugin({RaceRecord("a" + std::string(c.letters - 1, '\xE9'), SampleRaceValues(2)),
                                RaceRecord(std::string(c.letters, '\xE9'), raceValues)}));

    // The race is none of the save game's load order: the face goes on all the same.
    const ProgramRun run =
        Run({"--face", "{face}", "--race", name, "--plugin", "{long.esp}", "--save", "{save}", "--any-race"});

    if (c.converts) {
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        // The newline at the end of the searched text makes sure that the path ends the line, with
        // no remark following it.
        EXPECT_NE(run.out.find("Race:       " + name + ", found in " + Path("long.esp") + "\n"), std::string::npos)
            << run.out;
        // Built with sample 11; a match with the race in front would bring in sample 2 and differ
        // here.
        EXPECT_EQ(ReadFileBytes(Path("save")),
                  WithFaceBlock(save, BlendedFace(kSaveFace, faceGenValues, raceValues, BlendMode::ForceFaceGen,
                                                  BlendMode::ForceFaceGen)));
    } else {
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Race)) << run.out << run.err;
        EXPECT_EQ(run.err, "kestrova-convert: a race's name has at most 254 characters\n");
        // The refusal has to come before anything is written to the save game.
        EXPECT_EQ(ReadFileBytes(Path("save")), save.bytes);
    }
}

// 254 is the last length accepted and 255 the first refused; 200 lies under the limit in
// characters but over it in bytes.
INSTANTIATE_TEST_SUITE_P(AccentedLetters, LongRaceNameTest,
                         testing::Values(LongNameCase{"TwoHundred", 200, true}, LongNameCase{"TheMost", 254, true},
                                         LongNameCase{"OneTooMany", 255, false}),
                         [](const testing::TestParamInfo<LongNameCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The disk fills up while one of the run's files is written (a file size limit
// on the converter, which the system enforces as a full disk): the line names
// that file, the save game and its backup are as they were, and a texture
// begun is not left behind.
enum class FullWhile { CopyingTheBackup, WritingTheTexture, WritingTheFace };

// The file that the error names differs with the step: for the backup it is a file with .tmp added
// to the backup's name, which shows that the copy is not written under its final name at first.
struct FullDiskCase {
    const char* name;
    FullWhile full;
    std::string failedFile;  // {name} is a path
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDiskTest : public ConverterTest, public testing::WithParamInterface<FullDiskCase> {
protected:
    // Passes the same words to env as Run does, so both have to be changed together. The limit is
    // inherited through env and holds for each file that the converter writes, by its size, not
    // for the sum of them.
    ProgramRun RunOnAFullDisk(const std::vector<std::string>& pattern, std::uint64_t sizeLimit) const {
        std::vector<std::string> arguments = {"-u", "WINEPREFIX", "HOME=" + Path("home"), Converter()};
        for (const std::string& argument : Arguments(pattern)) arguments.push_back(argument);
        return RunProgramWithFileSizeLimit("/usr/bin/env", arguments, sizeLimit);
    }
};

TEST_P(FullDiskTest, NamesTheFileWhoseWriteFailedAndKeepsTheSaveGame) {
    const FullDiskCase& c = GetParam();
    // Where the block ends in the save game: the limit for the texture case is set past this
    // point, so that writing the face could not be what fails.
    const std::size_t faceBlockEnd = save.faceBlockOffset + 520;
    // A texture larger than the limit, which lies past the face block.
    const Bytes largeTexture(faceBlockEnd + 4000, 0xD8);
    // Written in every case and before the snapshot, though only the texture case uses it.
    WriteFileBytes(Path("large.fg"), BuildFaceGenFile(coefficients, largeTexture));
    // With a backup kept, nothing grows but the texture.
    if (c.full != FullWhile::CopyingTheBackup) WriteFileBytes(Path("backup"), kOldBackup);
    const Snapshot before = TakeSnapshot(dir.Root());

    // One byte is too little for any of the files, so the first one written fails. That has to be
    // the backup: the error names it, and the report may not mention the texture yet.
    std::uint64_t sizeLimit = 1;
    std::vector<std::string> arguments = kCustomWithTexture;
    if (c.full == FullWhile::WritingTheTexture) {
        // The texture is 4000 bytes longer than faceBlockEnd and the limit only 1000, so it runs
        // out with 3000 bytes still to go, while the whole face block would fit below the limit.
        sizeLimit = faceBlockEnd + 1000;
        arguments = {"--face",   "{large.fg}", "--race", kCustomRace, "--plugin",
                     "{plugin}", "--save",     "{save}", "--texture", "{picture}"};
    } else if (c.full == FullWhile::WritingTheFace) {
        // The limit falls 100 bytes into the 520 of the face block, so the write can get no
        // further than part of the way. The texture of 7 bytes fits easily. The snapshot at the
        // end then demands the save game exactly as it was, without a half-written face.
        sizeLimit = save.faceBlockOffset + 100;
    }
    const ProgramRun run = RunOnAFullDisk(arguments, sizeLimit);

    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::FileError)) << run.out << run.err;
    const std::string says = "kestrova-convert: " + Expand(c.failedFile) +
                             ": The operation could not be completed: write failed: the disk is full";
    // Compares only the beginning, because the message may go on after "the disk is full"; the
    // next check still holds it to one line.
    EXPECT_EQ(run.err.compare(0, says.size(), says), 0) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.out.find("Converted"), std::string::npos) << run.out;
    if (c.full == FullWhile::WritingTheFace) {
        // The texture went in before the face, and the report says so.
        EXPECT_NE(run.out.find(Expand("Texture:    written to {texture}\n")), std::string::npos) << run.out;
        EXPECT_EQ(ReadFileBytes(Path("texture")), kTexture);
        // This file is new since the snapshot and rightly so; it is taken away after being
        // checked, so that the comparison below can ask for everything else to be unchanged.
        fs::remove(Path("texture"));
    } else {
        EXPECT_EQ(run.out.find("Texture:"), std::string::npos) << run.out;
    }
    EXPECT_EQ(TakeSnapshot(dir.Root()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FullDiskTest,
    testing::Values(FullDiskCase{"WhileTheBackupIsCopied", FullWhile::CopyingTheBackup, "{backup}.tmp"},
                    FullDiskCase{"WhileTheTextureIsWritten", FullWhile::WritingTheTexture, "{texture}"},
                    FullDiskCase{"WhileTheFaceIsWritten", FullWhile::WritingTheFace, "{save}"}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });
#endif

// ---- The real players' save games --------------------------------------------

// Each as its player left it, under the game's own name of the file (spaces,
// commas, an umlaut), and Kheros's with the created potion renamed after the
// player. The report is UTF-8, with the header's texts as the game means them.
class RealSaveTest : public ConverterTest, public testing::WithParamInterface<RealSaveCase> {};

// The expected offset, size and texts come from the table of real saves, not from a builder, so
// this checks the search for the block against files that the game itself wrote.
TEST_P(RealSaveTest, ChangesItsFaceBlockAloneAndItsBackupIsAnExactCopy) {
    const RealSave& real = *GetParam().save;
    const Bytes original = GetParam().Content();
    // The offsets in the table hold only for a file of exactly this size, so a different content
    // stops the test at once.
    ASSERT_EQ(original.size(), real.size);
    const std::string path = dir.Path(real.fileName);
    WriteFileBytes(path, original);
    const std::string player = std::string("Player:     ") + real.player + ", level " + std::to_string(real.level) +
                               ", in " + real.location + "\n";
    const std::string faceBlock = "Face block: at offset " + std::to_string(real.faceBlockOffset) + " (520 bytes)\n";

    // The players are of built-in races; the face goes on all the same.
    const std::vector<std::string> arguments = {"--face",   "{face}",   "--race", kCustomRace,  "--plugin",
                                                "{plugin}", "--save",   path,     "--any-race"};
    // The dry run goes first, on the untouched file, and has to name the same player and the same
    // offset as the real run after it.
    const ProgramRun dryRun = Run(With(arguments, {"--dry-run"}));
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.out << dryRun.err;
    EXPECT_TRUE(IsValidUtf8(dryRun.out)) << dryRun.out;
    EXPECT_NE(dryRun.out.find(player), std::string::npos) << dryRun.out;
    EXPECT_NE(dryRun.out.find(faceBlock), std::string::npos) << dryRun.out;
    EXPECT_EQ(ReadFileBytes(path), original);

    const ProgramRun run = Run(arguments);

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(IsValidUtf8(run.out)) << run.out;
    EXPECT_NE(run.out.find(player), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(faceBlock), std::string::npos) << run.out;
    const Bytes converted = ReadFileBytes(path);
    // The loop below indexes both files with one counter, so it may run only if the sizes are
    // equal.
    ASSERT_EQ(converted.size(), original.size());
    // An empty face stands in for the one in the save game. That works only while both modes are
    // ForceFaceGen, which take nothing from the old face; with Keep the block would have to be
    // read from the file first.
    const Bytes block = EncodeFaceBlock(
        BlendedFace(FaceValues{}, faceGenValues, customValues, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen));
    // Counted and checked once at the end, so a file shifted by one byte gives a single failure
    // and not one for each byte.
    std::size_t changedOutside = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        // The end is exclusive: with a block of 520 bytes at offset 1000, the positions 1000 to
        // 1519 belong to it and 1520 is already outside.
        const bool inBlock = i >= real.faceBlockOffset && i < real.faceBlockOffset + block.size();
        if (inBlock) {
            EXPECT_EQ(converted[i], block[i - real.faceBlockOffset]) << "at " << i;
        } else if (converted[i] != original[i]) {
            ++changedOutside;
        }
    }
    EXPECT_EQ(changedOutside, 0u);
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveTest, testing::ValuesIn(RealSaveCases()),
                         [](const testing::TestParamInfo<RealSaveCase>& info) { return info.param.name; });

// Files in a folder named in Cyrillic, named so on the command line, and a
// race's name searched as the game's tools wrote it: in Windows-1252, which is
// the system's ANSI code page of the tests on Windows.
TEST_F(ConverterTest, ConvertsFilesInAFolderNamedInCyrillicAndSearchesTheRaceInTheGamesCodePage) {
#ifdef _WIN32
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    // u8path reads the text as UTF-8 on every system. A path made directly from the string would
    // be read in the ANSI code page on Windows, which has no Cyrillic letters if it is 1252.
    const fs::path folder = fs::u8path(dir.Path("\u042e\u043b\u0438\u044f"));
    fs::create_directory(folder);
    const std::string face = (folder / fs::u8path("\u041b\u0438\u0446\u043e.fg")).u8string();
    // An accented Latin name inside the Cyrillic folder: the report has to give the whole path
    // back with both kinds of letters intact.
    const std::string plugin = (folder / fs::u8path("Bret\u00f3n.esp")).u8string();
    const std::string savePath = (folder / fs::u8path("\u0421\u043e\u0445\u0440.ess")).u8string();
    WriteFileBytes(face, BuildFaceGenFile(coefficients));
    // A name mangled to question marks would find the first race.
    WriteFileBytes(plugin,
                   BuildPlugin({RaceRecord("????", SampleRaceValues(3)), RaceRecord("Bret\xF3n", customValues)}));
    WriteFileBytes(savePath, save.bytes);
    // The paths are complete already and hold no braces, so Run passes them on as they are; only
    // the race differs between the two runs.
    const auto arguments = [&](const std::string& race) {
        // Bretón is no race of the save game's load order: the face goes on all the same.
        return std::vector<std::string>{"--face",   face, "--race", race, "--plugin", plugin, "--save", savePath,
                                        "--any-race"};
    };

    // The same word that names the folder. As a path it has to work, but as a race's name it
    // cannot be written in Windows-1252 and has to be refused, not searched for as question marks.
    const ProgramRun refused = Run(arguments("\u042e\u043b\u0438\u044f"));
    EXPECT_EQ(refused.exitCode, static_cast<int>(ExitCode::Race)) << refused.out << refused.err;
    EXPECT_EQ(refused.err,
              "kestrova-convert: The race's name contains a character that the game's files cannot "
              "hold! (race '\u042e\u043b\u0438\u044f')\n");
    // Proves the refusal harmless and also leaves the save game as the second run needs it.
    EXPECT_EQ(ReadFileBytes(savePath), save.bytes);

    const ProgramRun converted = Run(arguments("Bret\u00f3n"));
    EXPECT_EQ(converted.exitCode, static_cast<int>(ExitCode::Done)) << converted.out << converted.err;
    EXPECT_NE(converted.out.find("Race:       Bret\u00f3n, found in " + plugin), std::string::npos) << converted.out;
    const FaceValues expected =
        BlendedFace(kSaveFace, faceGenValues, customValues, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(savePath), WithFaceBlock(save, expected));
    EXPECT_EQ(ReadFileBytes(savePath + ".kstrv_bak"), save.bytes);
}

// The translated editions name the races in their own language: each built-in
// race, named in English, is converted with the English edition's values all
// the same, and the report says when it was found by its form ID.
TEST_F(ConverterTest, EveryBuiltInRaceConvertsWithTheSameValuesFromATranslatedMasterFile) {
    // The space in the folder's name also checks that the path stays one argument and is reported
    // whole.
    const std::string game = dir.Path("Oblivion DE");
    fs::create_directories(fs::path(game) / "Data");
    const std::string master = (fs::path(game) / "Data" / "Oblivion.esm").string();
    WriteFileBytes(master, BuildMasterFile(MasterEdition::German));
    // The index i goes through this table, formIds, kBuiltInRaces, BuiltInRaceValues and
    // EditionRaceNames alike, so all of them have to list the races in the same order.
    const char* names[] = {"Argonian", "Breton", "Dark Elf", "Dremora", "High Elf", "Imperial",
                           "Khajiit",  "Nord",   "Orc",      "Redguard", "Wood Elf"};
    // Written out as text and not formatted from kBuiltInRaces, so the eight digits and the
    // capitals of the report are checked as well. Entry 5, Imperial, is the value of
    // kImperialFormId.
    const char* formIds[] = {"0x00023FE9", "0x000224FC", "0x000191C1", "0x00038010", "0x00019204", "0x00000907",
                             "0x000223C7", "0x000224FD", "0x000191C0", "0x00000D43", "0x000223C8"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        // A player of that race.
        const SaveGameImage raceSave = MakeSave(kBuiltInRaces[i].formId);
        WriteFileBytes(Path("save"), raceSave.bytes);
        // Each round has to start without a backup, or the converter would keep the one from the
        // race before. In the first round there is none, and remove simply returns false.
        fs::remove(Path("backup"));
        const ProgramRun run = Run({"--face", "{face}", "--race", names[i], "--game", game, "--save", "{save}"});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // These are the values of the English edition, though the master file is the German one,
        // so a translated name may not change the face.
        const FaceValues expected = BlendedFace(kSaveFace, faceGenValues, BuiltInRaceValues(i),
                                                BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
        EXPECT_EQ(ReadFileBytes(Path("save")), WithFaceBlock(raceSave, expected));
        // Where both languages share a name, the race is found by it and the line ends after the
        // path. For Orc, which the German file calls "Ork", the line goes on with " by its form ID
        // 0x000191C0".
        const bool sameName = EditionRaceNames(MasterEdition::German)[i] == names[i];
        const std::string line = std::string("Race:       ") + names[i] + ", found in " + master +
                                 (sameName ? "" : std::string(" by its form ID ") + formIds[i]) + "\n";
        EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    }

    // Cut inside the races' group, before the Orc's record.
    Bytes damaged = BuildMasterFile(MasterEdition::German);
    const Bytes ork = {'O', 'r', 'k', 0};
    // Everything from the name on is dropped. If the name were not in the file, search would
    // return the end, nothing would be cut, and the run would not be refused, so the test would
    // fail.
    damaged.resize(static_cast<std::size_t>(std::search(damaged.begin(), damaged.end(), ork.begin(), ork.end()) -
                                            damaged.begin()));
    WriteFileBytes(master, damaged);
    // Puts a known save game back after the loop. The backup of the last round is still there and
    // simply becomes part of the snapshot.
    WriteFileBytes(Path("save"), save.bytes);
    const Snapshot before = TakeSnapshot(dir.Root());
    // Written in small letters, while the message has to give the race as 'Orc', the name in the
    // program's own table.
    const ProgramRun refused = Run({"--face", "{face}", "--race", "orc", "--game", game, "--save", "{save}"});
    EXPECT_EQ(refused.exitCode, static_cast<int>(ExitCode::Race));
    // Stops before the offset, which depends on how the master file was built, so only the
    // beginning of the message is compared.
    const std::string says = "kestrova-convert: " + master +
                             ": The selected race's record cannot be read from this file! (race 'Orc'; the plugin "
                             "breaks its layout at offset ";
    EXPECT_EQ(refused.err.substr(0, says.size()), says) << refused.err;
    EXPECT_EQ(TakeSnapshot(dir.Root()), before);
}

TEST_F(ConverterTest, HelpListsEveryExitCodeAndVersionIsTheProgramsOwn) {
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // RaceMismatch is taken as the highest code. A code added after it is checked only if this
    // bound moves along. The spaces on both sides of the number keep code 1 from being found
    // inside a line for 10.
    for (int code = 0; code <= static_cast<int>(ExitCode::RaceMismatch); ++code) {
        EXPECT_NE(help.out.find("\n  " + std::to_string(code) + "  "), std::string::npos) << code;
    }
    const ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // KESTROVA_VERSION has to be a string literal, because it is joined to its neighbours when the
    // test is compiled.
    EXPECT_EQ(version.out, "kestrova-convert " KESTROVA_VERSION "\n");
}

TEST_F(ConverterTest, DashHAndDashCapitalVAreTheShortFormsOfHelpAndVersion) {
    // The short form is compared with the output of the long one, so the texts themselves need not
    // be repeated here.
    for (const auto& [shortForm, longForm] : {std::pair{"-h", "--help"}, std::pair{"-V", "--version"}}) {
        const ProgramRun shortRun = Run({shortForm});
        const ProgramRun longRun = Run({longForm});
        EXPECT_EQ(shortRun.exitCode, 0) << shortForm;
        EXPECT_EQ(shortRun.out, longRun.out) << shortForm;
        EXPECT_EQ(shortRun.err, "") << shortForm;
        // Among the other options too, as the long forms are.
        EXPECT_EQ(Run(With(kCustom, {shortForm})).out, longRun.out) << shortForm;
    }
    // Only the capital V is a short form; the small one has to be refused as any unknown option
    // is.
    const ProgramRun lower = Run({"-v"});
    EXPECT_EQ(lower.exitCode, static_cast<int>(ExitCode::Usage));
    EXPECT_EQ(lower.err, "kestrova-convert: unknown option '-v' (see --help)\n");
}

}  // namespace

// ---- The player's record -------------------------------------------------------

// A character named as the player is, whose change record comes before the
// player's: its copy of the name is stored as the player's is and followed by
// no "MODL". With the structure readable only the player's record is searched;
// with it damaged and --by-name given, the name alone leads, to the namesake,
// and the report says so.
TEST_F(ConverterTest, FaceGoesIntoThePlayersRecordAndADamagedStructureIsReported) {
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.face = kSaveFace;
    // The player is of the custom race the face is fitted to.
    spec.plugins = {"Oblivion.esm", kPluginName};
    spec.raceFormId = kHighlanderInSave;
    const SaveGameImage image = BuildSaveGame(spec);
    // Counted from the end, so it depends on what BuildSaveGame writes last; if that layout
    // changes, this position has to follow.
    const std::size_t worldSpaces = image.bytes.size() - 12;
    Bytes damaged = image.bytes;
    // The sum is worked out as int, hence the cast back to a byte. One step is enough for the
    // world spaces to end somewhere other than at the end of the file, while the length and every
    // offset stay as they were.
    damaged[worldSpaces] = static_cast<std::uint8_t>(damaged[worldSpaces] + 1);
    Bytes withoutCopy = image.bytes;
    // Spoils the player's copy alone; the namesake's is still whole. The case expects
    // FaceNotFound, so the search may not wander off to the other character while the structure
    // can be read.
    withoutCopy[image.faceNameOffset - 1] = 0x0F;  // the player's copy's length byte

    const std::string notChecked =
        "Structure:  not checked, as it is not readable (the world spaces do not end at the end of the file): the "
        "face block is found by the player's name alone";
    // content is a reference to the vectors above, which have to outlive the table. An empty
    // faceBlock means that the run has to fail and write nothing.
    const struct {
        const char* what;
        const Bytes& content;
        ExitCode exitCode;
        std::optional<std::size_t> faceBlock;
        bool structureRead;
        std::vector<std::string> more;
    } cases[] = {
        {"structure readable", image.bytes, ExitCode::Done, image.faceBlockOffset, true, {}},
        {"structure damaged", damaged, ExitCode::Done, image.namesakeFaceBlockOffsets.at(0), false, {"--by-name"}},
        {"no stored copy in the player's record", withoutCopy, ExitCode::FaceNotFound, std::nullopt, true, {}},
    };
    const FaceValues blended =
        BlendedFace(kSaveFace, faceGenValues, customValues, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path("namesake.ess");
        WriteFileBytes(path, c.content);
        // All cases use the same path. A backup left by the one before would be kept as it is, and
        // the last case has to end without any.
        fs::remove(path + ".kstrv_bak");
        const std::vector<std::string> arguments =
            With({"--face", "{face}", "--race", kCustomRace, "--plugin", "{plugin}", "--save", path}, c.more);

        // Run before the conversion, on the same file: it has to reach the same verdict and the
        // same offset without touching a byte.
        const ProgramRun dryRun = Run(With(arguments, {"--dry-run"}));
        EXPECT_EQ(dryRun.exitCode, static_cast<int>(c.exitCode)) << dryRun.out << dryRun.err;
        EXPECT_EQ(ReadFileBytes(path), c.content);
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, static_cast<int>(c.exitCode)) << run.out << run.err;

        for (const ProgramRun* each : {&dryRun, &run}) {
            const std::vector<std::string> lines = Lines(each->out);
            // Compares two truth values, so the line has to be there when the structure was not
            // read and has to be absent when it was.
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
            // Only the bytes and the block's offset are filled in, the two things that differ
            // between the cases. In the damaged one the offset is the namesake's, so the player's
            // own face has to stay unchanged.
            SaveGameImage expected;
            expected.bytes = c.content;
            expected.faceBlockOffset = *c.faceBlock;
            EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(expected, blended));
            EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), c.content);
        } else {
            EXPECT_EQ(ReadFileBytes(path), c.content);
            // A run that finds no face has to stop before it makes a backup.
            EXPECT_FALSE(fs::exists(path + ".kstrv_bak"));
        }
    }
}

}  // namespace kestrova
