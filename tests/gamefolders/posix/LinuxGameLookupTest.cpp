/*
 * Runs the Linux game lookup against homes built on disk for each test and compares the folders it
 * reports with those the builder laid down. The placement cases share one parameterized body: a
 * case's setup fills a FakeLinuxHome, may change the environment and returns the paths to expect,
 * and only then does FindLinuxGameFolders run. The other tests check the list of searched places,
 * the message made from it, the limit on long library lists and a game folder given by the caller.
 * Paths are compared as text, so the spelling of a result counts as much as the place it names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gamefolders/LinuxGameLookup.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// Each of these starts with a slash because it is appended to the home folder as it stands. The
// search takes .steam/steam first, then .local/share/Steam, then the Flatpak folder, which is not
// the order here; the cases that put a stale copy under .steam/steam depend on that.
const std::string kNative = "/.local/share/Steam";
const std::string kDotSteam = "/.steam/steam";
const std::string kFlatpak = "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
const std::string kProtonSavesInPrefix = "/steamapps/compatdata/22330/pfx/drive_c/users/steamuser";

// What a setup hands back to the test. Both strings must be spelled as the lookup spells them,
// with no trailing or doubled slash, since text is compared and not folders.
struct Expected {
    std::string game;   // the game folder, empty for none
    std::string saves;  // the save folder, empty for none
};

// Builds the home (and the environment's variables) and says what must be found.
using Setup = std::function<Expected(FakeLinuxHome& home, LinuxEnvironment& environment)>;

struct LookupCase {
    // Becomes the last part of the test's name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    // Called from the test body and not when the suite is instantiated, so each run builds its
    // files in a fresh home.
    Setup setup;
};

// GoogleTest finds this overload through the namespace of the type and shows the parameter with
// it; otherwise a failure would print the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class LinuxGameLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LinuxGameLookupTest, FindsTheGameAndTheSaveFolder) {
    FakeLinuxHome home;
    LinuxEnvironment environment{home.Home(), ""};
    // The setup gets the environment by reference and may name a Wine prefix in it, so it has to
    // run before the lookup reads the environment.
    const Expected expected = GetParam().setup(home, environment);

    const LinuxGameFolders found = FindLinuxGameFolders(environment);
    EXPECT_EQ(found.gameFolder, expected.game);
    // An empty expected folder means no game at all: GameFound must be false, and the two paths
    // below must be empty too, not a bare /Data.
    EXPECT_EQ(found.GameFound(), !expected.game.empty());
    EXPECT_EQ(found.masterFile, expected.game.empty() ? "" : expected.game + "/Data/Oblivion.esm");
    EXPECT_EQ(found.pluginFolder, expected.game.empty() ? "" : expected.game + "/Data");
    // Checked whether or not a game is expected, because the saves can lie in another library or
    // in a Wine prefix, or be missing although the game is there.
    EXPECT_EQ(found.saveFolder, expected.saves);
    if (found.GameFound()) {
        EXPECT_TRUE(fs::is_regular_file(found.masterFile));
        // Calling back() on an empty vector is undefined, so this has to be an ASSERT, which
        // leaves the test, and it has to come first.
        ASSERT_FALSE(found.searched.empty());
        EXPECT_EQ(found.searched.back(), expected.game) << "the search goes on after the game is found";
    }
}

// A Steam library listed by the Steam folder at root, in the format and place given.
Expected GameInListedLibrary(FakeLinuxHome& home, const std::string& root, const std::string& place, bool newFormat) {
    const std::string steam = home.Home() + root;
    // When the list goes into config, writing it makes only that folder, so steamapps is made here
    // for both places.
    FakeLinuxHome::MakeFolder(steam + "/steamapps");
    const std::string library = home.Drive("drive2/SteamLibrary");
    // The new format tells which library has the game: the Steam folder lists some other app and
    // the library lists 22330. The old format gets just the library's folder and no app ids, so
    // there the game can be found only by looking into the folder.
    const std::vector<ListedLibrary> listed = {{steam, {"7"}}, {library, {"22330"}}};
    FakeLinuxHome::Write(steam + place,
                         newFormat ? FakeLinuxHome::NewLibraryList(listed) : FakeLinuxHome::OldLibraryList({library}));
    // Installing the game and making the saves happen here, as side effects of building the
    // result. Braces evaluate their elements from left to right, so the game is installed first.
    return {FakeLinuxHome::InstallGame(library), FakeLinuxHome::MakeProtonSaves(library)};
}

// Gives the file's bytes unchanged, line ends included. A file that can't be opened gives an empty
// string and no error.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Expects text with bare LF line ends: "a\n" becomes "a\r\n", but text that already has CR LF
// would end up with two CRs before each LF.
std::string WithCrlf(const std::string& text) {
    std::string crlf;
    // Both branches build a std::string because a conditional expression needs one common type; a
    // bare char beside a string would not compile.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// Writes no library list, so the Steam folder must count as a library by itself.
Expected GameInSteamFolder(FakeLinuxHome& home, const std::string& root) {
    const std::string steam = home.Home() + root;
    return {FakeLinuxHome::InstallGame(steam), FakeLinuxHome::MakeProtonSaves(steam)};
}

// The lambda at the end takes each case's name as the test's name, so a failing case can be run
// alone with a filter. A new place to search needs just another LookupCase here, since the shared
// body holds the checks.
INSTANTIATE_TEST_SUITE_P(
    Homes, LinuxGameLookupTest,
    testing::Values(
        LookupCase{"InTheNativeSteamFolder",
                   [](FakeLinuxHome& home, LinuxEnvironment&) { return GameInSteamFolder(home, kNative); }},
        LookupCase{"InTheSteamFolderOfDotSteam",
                   [](FakeLinuxHome& home, LinuxEnvironment&) { return GameInSteamFolder(home, kDotSteam); }},
        LookupCase{"InTheFlatpakSteamFolder",
                   [](FakeLinuxHome& home, LinuxEnvironment&) { return GameInSteamFolder(home, kFlatpak); }},
        LookupCase{"InALibraryOfTheOldListInSteamapps",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // Without app ids in the list, the lookup has nothing but the folder to go
                       // by, and must still reach it on the other drive.
                       return GameInListedLibrary(home, kNative, "/steamapps/libraryfolders.vdf", false);
                   }},
        LookupCase{"InALibraryOfTheOldListInConfig",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // Same list as in the case above, but in config and with none in steamapps,
                       // so a missing first file must not end the search for lists.
                       return GameInListedLibrary(home, kNative, "/config/libraryfolders.vdf", false);
                   }},
        LookupCase{"InALibraryOfTheNewListInSteamapps",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       return GameInListedLibrary(home, kDotSteam, "/steamapps/libraryfolders.vdf", true);
                   }},
        LookupCase{"InALibraryOfTheNewListInConfig",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       return GameInListedLibrary(home, kNative, "/config/libraryfolders.vdf", true);
                   }},
        LookupCase{"InALibraryOfTheFlatpakList",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // The Flatpak folder is the last Steam folder searched. The two before it
                       // don't exist in this home, and that must not stop the lookup from reading
                       // this list.
                       return GameInListedLibrary(home, kFlatpak, "/steamapps/libraryfolders.vdf", true);
                   }},
        LookupCase{"OnAnSdCardWithProtonsPrefixOnTheInternalDrive",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // As a Steam Deck lays it out: the game on the card, its prefix in the home.
                       const std::string steam = home.Home() + kNative;
                       // The card is a folder outside the home, reachable only through the list
                       // written below.
                       const std::string card = home.Drive("run/media/mmcblk0p1");
                       FakeLinuxHome::Write(
                           steam + "/steamapps/libraryfolders.vdf",
                           FakeLinuxHome::NewLibraryList({{steam, {"7", "228980"}}, {card, {"22330"}}}));
                       // The card has a prefix folder for the game too, but an empty one. A lookup
                       // that settled for the prefix beside the game, without checking for a save
                       // folder in it, would miss the saves in the home.
                       FakeLinuxHome::MakeFolder(card + "/steamapps/compatdata/22330/pfx");
                       return Expected{FakeLinuxHome::InstallGame(card), FakeLinuxHome::MakeProtonSaves(steam)};
                   }},
        LookupCase{"InTheLibraryThatListsTheGameBeforeAnother",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // A copy left in the Steam folder loses to the library Steam names for the app.
                       const std::string steam = home.Home() + kNative;
                       // Neither library gets a save folder, so the expected saves are empty
                       // although the game is found.
                       const std::string library = home.Drive("games");
                       FakeLinuxHome::Write(steam + "/steamapps/libraryfolders.vdf",
                                            FakeLinuxHome::NewLibraryList({{steam, {}}, {library, {"22330"}}}));
                       // The path returned is dropped on purpose: this copy must not be the
                       // result. The Steam folder also comes first in the list, so taking the
                       // first library with a master file would pick it and fail the case.
                       FakeLinuxHome::InstallGame(steam);
                       return Expected{FakeLinuxHome::InstallGame(library), ""};
                   }},
        LookupCase{"InTheLibraryThatListsTheGameUnderAnotherSteamFolder",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // A copy left in the Steam folder looked at first loses to the library
                       // that a later Steam folder names for the app, and so do its saves.
                       const std::string stale = home.Home() + kDotSteam;
                       // No list is written for this Steam folder, so nothing names the app for
                       // it, although the copy is complete and has saves.
                       FakeLinuxHome::InstallGame(stale);
                       FakeLinuxHome::MakeProtonSaves(stale);
                       const std::string flatpak = home.Home() + kFlatpak;
                       const std::string library = home.Drive("games");
                       FakeLinuxHome::Write(flatpak + "/steamapps/libraryfolders.vdf",
                                            FakeLinuxHome::NewLibraryList({{flatpak, {"7"}}, {library, {"22330"}}}));
                       // Both folders come from the listed library. Had the saves been searched in
                       // plain folder order, those under .steam/steam would have been returned
                       // beside a game from elsewhere.
                       return Expected{FakeLinuxHome::InstallGame(library), FakeLinuxHome::MakeProtonSaves(library)};
                   }},
        LookupCase{"InTheLibraryThatListsTheGameBeforeAStaleLibraryOfAnotherSteamFolder",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // The stale copy in a library that the first Steam folder lists
                       // without the app, the game in one that the next lists with it.
                       const std::string dotSteam = home.Home() + kDotSteam;
                       const std::string old = home.Drive("old");
                       // Gives the old library another app id, so being listed with some app must
                       // not count as being listed with the game.
                       FakeLinuxHome::Write(dotSteam + "/steamapps/libraryfolders.vdf",
                                            FakeLinuxHome::NewLibraryList({{dotSteam, {}}, {old, {"7"}}}));
                       FakeLinuxHome::InstallGame(old);
                       const std::string native = home.Home() + kNative;
                       const std::string library = home.Drive("games");
                       // This list lies in config and the one above in steamapps, so the
                       // preference has to hold across both places as well as across both Steam
                       // folders.
                       FakeLinuxHome::Write(native + "/config/libraryfolders.vdf",
                                            FakeLinuxHome::NewLibraryList({{native, {}}, {library, {"22330"}}}));
                       return Expected{FakeLinuxHome::InstallGame(library), ""};
                   }},
        LookupCase{"InALibraryThatTwoSteamFoldersListOneOfThemWithTheGame",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // The first Steam folder lists the game's library without the app,
                       // after a stale copy; the next lists it with the app: what both say
                       // of the library counts, so it goes before the stale one.
                       const std::string dotSteam = home.Home() + kDotSteam;
                       const std::string old = home.Drive("old");
                       const std::string library = home.Drive("games");
                       // The order met here is .steam/steam, old, games, and none has the app yet.
                       // The second list then adds the app to games, which is already known. If a
                       // repeated library were simply skipped, that news would be lost and old,
                       // which comes earlier, would win.
                       FakeLinuxHome::Write(dotSteam + "/steamapps/libraryfolders.vdf",
                                            FakeLinuxHome::NewLibraryList({{dotSteam, {}}, {old, {}}, {library, {}}}));
                       FakeLinuxHome::InstallGame(old);
                       const std::string native = home.Home() + kNative;
                       FakeLinuxHome::Write(native + "/steamapps/libraryfolders.vdf",
                                            FakeLinuxHome::NewLibraryList({{native, {}}, {library, {"22330"}}}));
                       return Expected{FakeLinuxHome::InstallGame(library), ""};
                   }},
        LookupCase{"InALibraryWithQuotesAndBackslashesInItsName",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string steam = home.Home() + kNative;
                       const std::string library = home.Drive("my \"games\" \\ here");
                       FakeLinuxHome::Write(steam + "/config/libraryfolders.vdf",
                                            FakeLinuxHome::OldLibraryList({library}));
                       return Expected{FakeLinuxHome::InstallGame(library), ""};
                   }},
        LookupCase{"InOldProtonsMyDocuments",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string steam = home.Home() + kNative;
                       // Only the documents folder has another name here. With Documents alone
                       // tried, the game would be found but the save folder would stay empty.
                       return Expected{FakeLinuxHome::InstallGame(steam),
                                       FakeLinuxHome::MakeProtonSaves(steam, "My Documents")};
                   }},
        LookupCase{"InTheWinePrefixThroughThe32BitView",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // The registered folder ends in a backslash, and the expected game folder
                       // has no slash at its end. Keeping it would give a doubled slash in the
                       // master file's path.
                       const std::string driveC = FakeLinuxHome::MakeWinePrefix(home.Home() + "/.wine", kWow64GameKey,
                                                                                "C:\\Games\\Oblivion\\");
                       // MakeWinePrefix only registers the folder; the master file has to be
                       // written separately, or the lookup would not accept the folder.
                       FakeLinuxHome::Write(driveC + "/Games/Oblivion/Data/Oblivion.esm", "TES4");
                       const std::string saves = driveC + "/users/me/Documents/My Games/Oblivion/Saves";
                       FakeLinuxHome::MakeFolder(saves);
                       return Expected{driveC + "/Games/Oblivion", saves};
                   }},
        LookupCase{"InTheWinePrefixThroughThe64BitView",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // This time the value has a space in it and no backslash at its end, and
                       // must give the same form of path as a value that has one.
                       const std::string driveC = FakeLinuxHome::MakeWinePrefix(home.Home() + "/.wine", kPlainGameKey,
                                                                                "C:\\Program Files\\Oblivion");
                       FakeLinuxHome::Write(driveC + "/Program Files/Oblivion/Data/Oblivion.esm", "TES4");
                       return Expected{driveC + "/Program Files/Oblivion", ""};
                   }},
        LookupCase{"InThe32BitViewBeforeThe64BitOne",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string prefix = home.Home() + "/.wine";
                       const std::string driveC = FakeLinuxHome::MakeWinePrefix(prefix, kWow64GameKey, "C:\\A\\");
                       // Replaces the registry file with one that has both keys, the plain one
                       // first. Both folders hold a master file, so the result A shows that the
                       // 32-bit view is preferred whatever the order of the keys in the file.
                       FakeLinuxHome::Write(prefix + "/system.reg",
                                            FakeLinuxHome::WineRegistryText(
                                                {{kPlainGameKey, {{"Installed Path", "C:\\B\\"}}},
                                                 {kWow64GameKey, {{"Installed Path", "C:\\A\\"}}}}));
                       FakeLinuxHome::Write(driveC + "/A/Data/Oblivion.esm", "TES4");
                       FakeLinuxHome::Write(driveC + "/B/Data/Oblivion.esm", "TES4");
                       return Expected{driveC + "/A", ""};
                   }},
        LookupCase{"InThe64BitViewWhenThe32BitOneNamesAFolderWithoutIt",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string prefix = home.Home() + "/.wine";
                       const std::string driveC = FakeLinuxHome::MakeWinePrefix(prefix, kWow64GameKey, "C:\\A\\");
                       FakeLinuxHome::Write(prefix + "/system.reg",
                                            FakeLinuxHome::WineRegistryText(
                                                {{kPlainGameKey, {{"Installed Path", "C:\\B\\"}}},
                                                 {kWow64GameKey, {{"Installed Path", "C:\\A\\"}}}}));
                       // Folder A exists with its Data folder but has no master file. The lookup
                       // must test for the file itself, and go on to the other view when it's
                       // missing instead of giving up at the first key.
                       FakeLinuxHome::MakeFolder(driveC + "/A/Data");
                       FakeLinuxHome::Write(driveC + "/B/Data/Oblivion.esm", "TES4");
                       return Expected{driveC + "/B", ""};
                   }},
        LookupCase{"InA32BitWinePrefixWithOneView",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // A win32 prefix has no Wow6432Node branch, so the game's key stands at the
                       // plain path and must be found there.
                       const std::string driveC = FakeLinuxHome::MakeWinePrefix(home.Home() + "/.wine", kPlainGameKey,
                                                                                "C:\\Oblivion\\", "win32");
                       FakeLinuxHome::Write(driveC + "/Oblivion/Data/Oblivion.esm", "TES4");
                       return Expected{driveC + "/Oblivion", ""};
                   }},
        LookupCase{"InTheWinePrefixWhoseRegistryHasCrlfLineEnds",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // Files copied from Windows, or edited there, end their lines in CR LF.
                       const std::string prefix = home.Home() + "/.wine";
                       const std::string driveC =
                           FakeLinuxHome::MakeWinePrefix(prefix, kWow64GameKey, "C:\\Games\\Oblivion\\");
                       // Both files are converted because both are needed: the game's folder comes
                       // from the machine's registry and the documents folder from the user's. A
                       // CR left at the end of a line would spoil the parsing of headers and
                       // values.
                       for (const char* file : {"/system.reg", "/user.reg"})
                           FakeLinuxHome::Write(prefix + file, WithCrlf(ReadWhole(prefix + file)));
                       FakeLinuxHome::Write(driveC + "/Games/Oblivion/Data/Oblivion.esm", "TES4");
                       const std::string saves = driveC + "/users/me/Documents/My Games/Oblivion/Saves";
                       FakeLinuxHome::MakeFolder(saves);
                       return Expected{driveC + "/Games/Oblivion", saves};
                   }},
        LookupCase{"InTheWinePrefixNamedByTheVariable",
                   [](FakeLinuxHome& home, LinuxEnvironment& environment) {
                       // Ends in a slash that must not show up in the results, since the expected
                       // paths are built from the folder without it.
                       environment.winePrefix = home.Drive("prefixes/oblivion") + "/";
                       const std::string defaultC =
                           FakeLinuxHome::MakeWinePrefix(home.Home() + "/.wine", kWow64GameKey, "C:\\Oblivion\\");
                       // The default prefix holds a complete game under the same Windows path.
                       // Only the prefix part of the result differs, so a lookup that ignored the
                       // variable would return this one and fail.
                       FakeLinuxHome::Write(defaultC + "/Oblivion/Data/Oblivion.esm", "TES4");
                       const std::string driveC = FakeLinuxHome::MakeWinePrefix(home.Drive("prefixes/oblivion"),
                                                                                kWow64GameKey, "C:\\Oblivion\\");
                       FakeLinuxHome::Write(driveC + "/Oblivion/Data/Oblivion.esm", "TES4");
                       return Expected{driveC + "/Oblivion", ""};
                   }},
        LookupCase{"OnTheWinePrefixsDriveZ",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string game = home.Drive("games/Oblivion");
                       // Drive Z stands for the root of the file system, so /tmp/x/games/Oblivion
                       // becomes Z:\\tmp\\x\\games\\Oblivion in the registry, written with single
                       // backslashes.
                       std::string windowsGame = "Z:";
                       for (char c : game) windowsGame += c == '/' ? '\\' : c;
                       FakeLinuxHome::MakeWinePrefix(home.Home() + "/.wine", kWow64GameKey, windowsGame + "\\");
                       FakeLinuxHome::Write(game + "/Data/Oblivion.esm", "TES4");
                       // The plain path is expected, not one that leads through the prefix's link
                       // for drive Z.
                       return Expected{game, ""};
                   }},
        LookupCase{"BeforeTheWinePrefixInSteam",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // The Wine prefix is complete, with game and saves. The Flatpak folder used
                       // below is the last Steam folder searched, so this shows that even that one
                       // goes before Wine.
                       const std::string driveC =
                           FakeLinuxHome::MakeWinePrefix(home.Home() + "/.wine", kWow64GameKey, "C:\\Oblivion\\");
                       FakeLinuxHome::Write(driveC + "/Oblivion/Data/Oblivion.esm", "TES4");
                       const std::string wineSaves = driveC + "/users/me/Documents/My Games/Oblivion/Saves";
                       FakeLinuxHome::MakeFolder(wineSaves);
                       // Steam's game comes first; the saves are Wine's when Proton has none.
                       return Expected{FakeLinuxHome::InstallGame(home.Home() + kFlatpak), wineSaves};
                   }},
        LookupCase{"NowhereWhenTheGameFolderLacksTheMasterFile",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       // Makes everything but Oblivion.esm. Folders alone are what an uninstalled
                       // game can leave, and they must not count as a game.
                       FakeLinuxHome::MakeFolder(home.Home() + kNative + "/steamapps/common/Oblivion/Data");
                       return Expected{};
                   }},
        LookupCase{"NowhereWhenTheOnlyListIsMalformed",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string steam = home.Home() + kNative;
                       const std::string library = home.Drive("drive2");
                       std::string list = FakeLinuxHome::NewLibraryList({{library, {"22330"}}});
                       // The text ends in a brace and a newline, so the first pop_back takes the
                       // newline and the second the brace. The library's own entry is still whole;
                       // the list must be refused because its outer block never closes.
                       list.pop_back();
                       list.pop_back();  // the closing brace
                       FakeLinuxHome::Write(steam + "/steamapps/libraryfolders.vdf", list);
                       // The length is passed because the literal starts with a zero byte; without
                       // it the string would be empty and the file too.
                       FakeLinuxHome::Write(steam + "/config/libraryfolders.vdf", std::string("\0\1\2\"", 4));
                       // A real game lies in the library the broken list names, so the empty
                       // result can come only from refusing the list.
                       FakeLinuxHome::InstallGame(library);
                       return Expected{};
                   }},
        LookupCase{"NowhereWhenTheWineRegistryIsMalformed",
                   [](FakeLinuxHome& home, LinuxEnvironment&) {
                       const std::string prefix = home.Home() + "/.wine";
                       const std::string driveC =
                           FakeLinuxHome::MakeWinePrefix(prefix, kWow64GameKey, "C:\\Oblivion\\");
                       FakeLinuxHome::Write(driveC + "/Oblivion/Data/Oblivion.esm", "TES4");
                       // The value's closing quote is missing at the end of the line. The folder
                       // it names does hold a master file, so a parser that let this pass would
                       // find the game.
                       FakeLinuxHome::Write(prefix + "/system.reg",
                                            "WINE REGISTRY Version 2\n[Software\\\\Wow6432Node\\\\Bethesda "
                                            "Softworks\\\\Oblivion] 1\n\"Installed Path\"=\"C:\\\\Oblivion\\\\\n");
                       // Starts with another header than the WINE REGISTRY line that begins the
                       // file above, so the user's registry is no use for the documents folder
                       // either.
                       FakeLinuxHome::Write(prefix + "/user.reg", "REGEDIT4\n");
                       return Expected{};
                   }},
        LookupCase{"NowhereInAnEmptyHome", [](FakeLinuxHome&, LinuxEnvironment&) { return Expected{}; }}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Reaches the same folders in several ways, through a link, through two lists and with extra
// slashes, and expects each place to be reported a single time, in the order of the search.
TEST(LinuxGameLookupSearchTest, ListsEveryPlaceLookedAtOnce) {
    FakeLinuxHome home;
    const std::string native = home.Home() + kNative;
    const std::string card = home.Drive("card");
    // ~/.steam/steam is a link to the native folder, which lists the card twice.
    FakeLinuxHome::MakeFolder(native);
    // create_directory_symlink doesn't make parent folders and throws if .steam is missing.
    FakeLinuxHome::MakeFolder(home.Home() + "/.steam");
    fs::create_directory_symlink(native, home.Home() + kDotSteam);
    FakeLinuxHome::Write(native + "/steamapps/libraryfolders.vdf",
                         FakeLinuxHome::NewLibraryList({{native, {}}, {card, {}}}));
    // Names the card with a slash at its end, so duplicates have to be recognised after the paths
    // are brought to one form.
    FakeLinuxHome::Write(native + "/config/libraryfolders.vdf", FakeLinuxHome::OldLibraryList({card + "/"}));

    // The home has a trailing slash as well, yet the expected places are built from the home
    // without one.
    const LinuxGameFolders found = FindLinuxGameFolders({home.Home() + "/", ""});
    EXPECT_FALSE(found.GameFound());
    // The native folder is absent because it is the same folder as .steam/steam, which was met
    // first and gives the entry its name. The Flatpak folder and the Wine prefix don't exist but
    // are listed all the same. With no registry to name a folder, the last entry is the key that
    // was looked for and the file it should be in.
    const std::vector<std::string> expected = {
        home.Home() + kDotSteam + "/steamapps/common/Oblivion", card + "/steamapps/common/Oblivion",
        home.Home() + kFlatpak + "/steamapps/common/Oblivion",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion in " + home.Home() + "/.wine/system.reg"};
    EXPECT_EQ(found.searched, expected);
}

TEST(LinuxGameLookupSearchTest, ListsTheFolderThatTheWinePrefixNames) {
    FakeLinuxHome home;
    const std::string prefix = home.Drive("prefix");
    const std::string driveC = FakeLinuxHome::MakeWinePrefix(prefix, kPlainGameKey, "C:\\Games\\Oblivion\\");

    const LinuxGameFolders found = FindLinuxGameFolders({home.Home(), prefix});
    EXPECT_FALSE(found.GameFound());
    // Three Steam folders come first, although none exists, and the Wine prefix adds the fourth
    // entry. It has to be an ASSERT because index 3 is read next.
    ASSERT_EQ(found.searched.size(), 4u);
    // Once the registry names a folder, that folder is reported and not the key, in its Linux form
    // and without the trailing slash.
    EXPECT_EQ(found.searched[3], driveC + "/Games/Oblivion");
}

// The result is filled in by hand, so no disk is involved. The places follow one per line, in the
// order given, with no newline after the last.
TEST(LinuxGameLookupSearchTest, NamesThePlacesInTheMessage) {
    LinuxGameFolders folders;
    folders.searched = {"/home/me/.steam/steam/steamapps/common/Oblivion", "/media/card/steamapps/common/Oblivion"};
    EXPECT_EQ(GameNotFoundMessage(folders),
              "It seems that Oblivion is not installed on your computer: no installed game was found in any of "
              "these places:\n/home/me/.steam/steam/steamapps/common/Oblivion\n/media/card/steamapps/common/Oblivion");
}

TEST(LinuxGameLookupSearchTest, SaysSoWhenThereIsNoPlaceToLook) {
    // Without HOME and WINEPREFIX there is neither a Steam folder nor a Wine prefix.
    const LinuxGameFolders found = FindLinuxGameFolders({"", ""});
    EXPECT_FALSE(found.GameFound());
    EXPECT_TRUE(found.searched.empty());
    // An empty list of places selects this other text; the usual one would end in a colon with
    // nothing after it.
    EXPECT_EQ(GameNotFoundMessage(found),
              "It seems that Oblivion is not installed on your computer: neither HOME nor WINEPREFIX is set, so "
              "there was no place to look for it.");
}

// A Steam folder that lists 200,000 libraries, of which one holds the game and
// lists its app; the Steam folder itself may hold a stale copy.
struct ManyLibrariesCase {
    const char* name;
    // Counts from zero, so 99 is the hundredth library and 100 the first one beyond the limit.
    std::size_t gameAt;  // the game's library's place in the list
    // Puts a second game into the Steam folder itself, which is searched even though the list
    // doesn't name it.
    bool staleCopy;
    // Which of the two installed copies the lookup must return, or None for neither.
    enum { Library, Stale, None } found;
};

void PrintTo(const ManyLibrariesCase& c, std::ostream* out) { *out << c.name; }

class LinuxGameLookupManyLibrariesTest : public testing::TestWithParam<ManyLibrariesCase> {};

// Writes a list far longer than the lookup reads and moves the game's entry across the limit, to
// show that entries past the first hundred are ignored even when they name the app.
TEST_P(LinuxGameLookupManyLibrariesTest, LooksInTheFirst100LibrariesOfAList) {
    const ManyLibrariesCase& c = GetParam();
    FakeLinuxHome home;
    const std::string steam = home.Home() + kNative;
    const std::string library = home.Drive("games");
    // The game is really installed in each case, also where it must not be found, so a miss is due
    // to the limit and not to a missing file.
    const std::string game = FakeLinuxHome::InstallGame(library);
    const std::string stale = c.staleCopy ? FakeLinuxHome::InstallGame(steam) : "";
    FakeLinuxHome::MakeFolder(steam + "/steamapps");
    std::string list = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < 200000; ++i) {
        const std::string number = std::to_string(i);
        const bool isGames = i == c.gameAt;
        // Only the entry at gameAt gets the real folder and the app id; the others name folders
        // under /nowhere and list no apps. The text is valid to its end, so the limit must not
        // make the lookup refuse the list as malformed.
        list += "\t\"" + number + "\"\n\t{\n\t\t\"path\"\t\t\"" + (isGames ? library : "/nowhere/" + number) +
                "\"\n\t\t\"apps\"\n\t\t{\n" + (isGames ? "\t\t\t\"22330\"\t\t\"4404547\"\n" : "") + "\t\t}\n\t}\n";
    }
    FakeLinuxHome::Write(steam + "/steamapps/libraryfolders.vdf", list + "}\n");

    const LinuxGameFolders found = FindLinuxGameFolders({home.Home(), ""});
    // Without a stale copy the variable stale is empty, like the result expected for None.
    EXPECT_EQ(found.gameFolder, c.found == ManyLibrariesCase::Library ? game
                                : c.found == ManyLibrariesCase::Stale ? stale
                                                                      : "");
    // Only a search without success runs to its end and gives a fixed count; one that finds the
    // game stops there.
    if (c.found == ManyLibrariesCase::None) {
        // The three Steam folders, the first one's 100 libraries, the Wine prefix's key.
        EXPECT_EQ(found.searched.size(), 104u);
    }
}

// With the game at 99, entries 0 to 99 are the hundred taken, and the app id puts it before the
// stale copy. At 100 its entry isn't read, so the app id is unknown and the Steam folder's own
// copy is found, or nothing if there is none.
INSTANTIATE_TEST_SUITE_P(
    Lists, LinuxGameLookupManyLibrariesTest,
    testing::Values(ManyLibrariesCase{"TheLastOneTakenWinsOverAStaleCopy", 99, true, ManyLibrariesCase::Library},
                    ManyLibrariesCase{"TheFirstOneLeftOutLosesToAStaleCopy", 100, true, ManyLibrariesCase::Stale},
                    ManyLibrariesCase{"TheFirstOneLeftOutIsNotLookedIn", 100, false, ManyLibrariesCase::None}),
    [](const testing::TestParamInfo<ManyLibrariesCase>& info) { return std::string(info.param.name); });

// The named folder is never created, while a complete game lies in the native Steam folder. The
// lookup must take the caller's folder without testing it and leave the installed one alone.
TEST(LinuxGameLookupOverrideTest, TakesTheNamedGameFolderAsGiven) {
    FakeLinuxHome home;
    FakeLinuxHome::InstallGame(home.Home() + kNative);
    const std::string saves = FakeLinuxHome::MakeProtonSaves(home.Home() + kNative);
    const std::string named = home.Drive("elsewhere/Oblivion");

    // Both slashes at the end have to go, or the derived paths would contain them.
    const LinuxGameFolders found = FindLinuxGameFolders({home.Home(), ""}, named + "//");
    EXPECT_EQ(found.gameFolder, named);
    EXPECT_EQ(found.masterFile, named + "/Data/Oblivion.esm");
    EXPECT_EQ(found.pluginFolder, named + "/Data");
    // The caller's folder replaces only the search for the game; the saves are still looked for in
    // the Steam libraries.
    EXPECT_EQ(found.saveFolder, saves);
    // No search for the game took place, so there are no places to report.
    EXPECT_TRUE(found.searched.empty());
}

TEST(LinuxGameLookupOverrideTest, LooksAfreshAtEveryCall) {
    FakeLinuxHome home;
    const LinuxEnvironment environment{home.Home(), ""};
    // Makes sure that the first call really saw an empty home. A result kept from it would make
    // the second call fail.
    ASSERT_FALSE(FindLinuxGameFolders(environment).GameFound());
    const std::string game = FakeLinuxHome::InstallGame(home.Home() + kNative);
    EXPECT_EQ(FindLinuxGameFolders(environment).gameFolder, game);
}

}  // namespace

}  // namespace kestrova
