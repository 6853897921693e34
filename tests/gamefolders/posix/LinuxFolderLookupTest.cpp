// The pages' folder lookup on Linux: what the race and save pages get, and the
// message naming where the game was looked for.
#include <gtest/gtest.h>

#include "gamefolders/LinuxFolderLookup.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

namespace kestrova {

namespace {

// Begins with a slash because it is appended straight to the home path, which has none at its end.
const char kNativeSteam[] = "/.local/share/Steam";

TEST(LinuxFolderLookupTest, GivesThePagesTheGameAndTheSavesOnceInstalled) {
    FakeLinuxHome home;
    // The empty second field stands for an unset WINEPREFIX.
    LinuxFolderLookup folders({home.Home(), ""});
    // A marker that shows whether a failed lookup writes to its output: all three must leave it as
    // it is.
    std::string text = "untouched";
    EXPECT_EQ(folders.GetMasterFilePath(text), RegistryLookupResult::KeyNotOpened);
    EXPECT_EQ(folders.GetPluginFolder(text), RegistryLookupResult::KeyNotOpened);
    EXPECT_EQ(folders.GetSaveFolder(text), RegistryLookupResult::KeyNotOpened);
    EXPECT_EQ(text, "untouched");

    // The game is installed after the same object has already failed to find it, so the lookups
    // below pass only if that failure was not remembered.
    const std::string game = FakeLinuxHome::InstallGame(home.Home() + kNativeSteam);
    const std::string saves = FakeLinuxHome::MakeProtonSaves(home.Home() + kNativeSteam);
    ASSERT_EQ(folders.GetMasterFilePath(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, game + "/Data/Oblivion.esm");
    ASSERT_EQ(folders.GetPluginFolder(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, game + "/Data");
    ASSERT_EQ(folders.GetSaveFolder(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, saves);
}

TEST(LinuxFolderLookupTest, TheMessageNamesThePlacesOfTheLastLookup) {
    FakeLinuxHome home;
    LinuxFolderLookup folders({home.Home(), ""});
    std::string path;
    const RegistryLookupResult result = folders.GetMasterFilePath(path);
    ASSERT_EQ(result, RegistryLookupResult::KeyNotOpened);
    const std::string message = folders.GameNotFoundMessage(result);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind("It seems that Oblivion is not installed on your computer: ", 0), 0u) << message;
    // The newline in front makes sure that the place begins a line of its own.
    EXPECT_NE(message.find("\n" + home.Home() + kNativeSteam + "/steamapps/common/Oblivion"), std::string::npos)
        << message;
}

TEST(LinuxFolderLookupTest, ANamedGameFolderIsTakenAsGiven) {
    FakeLinuxHome home;
    // No master file is written here, so the Found result below shows that a named folder is
    // accepted without a look at the disk.
    const std::string named = home.Drive("Oblivion");
    LinuxFolderLookup folders({home.Home(), ""}, named);
    std::string path;
    ASSERT_EQ(folders.GetMasterFilePath(path), RegistryLookupResult::Found);
    EXPECT_EQ(path, named + "/Data/Oblivion.esm");
}

}  // namespace

}  // namespace kestrova
