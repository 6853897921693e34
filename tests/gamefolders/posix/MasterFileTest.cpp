// The converter's search for the master file, from the process's HOME and
// WINEPREFIX.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "gamefolders/MasterFile.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

namespace kestrova {

namespace {

// Sets or unsets a variable of the process for the life of the object.
class ScopedVariable {
public:
    // The name is kept as a pointer, not copied, so it has to outlive the object, as the string
    // literals passed here do.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied before setenv or unsetenv runs, because either may invalidate
        // the pointer getenv returned. A variable that was not set leaves m_old empty, which is
        // distinct from one set to an empty string.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Unsets a variable that was absent before instead of leaving it empty, so later tests in the
    // process see the same environment.
    ~ScopedVariable() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // A copy would put the old value back a second time, when the first object's scope may be long
    // over.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(MasterFileTest, SaysThereWasNoPlaceToLookWithoutHomeAndWinePrefix) {
    ScopedVariable home("HOME", std::nullopt);
    ScopedVariable prefix("WINEPREFIX", std::nullopt);
    std::string path = "untouched";
    std::string problem;
    EXPECT_FALSE(FindInstalledMasterFile(path, problem));
    EXPECT_EQ(path, "untouched");
    EXPECT_EQ(problem,
              "It seems that Oblivion is not installed on your computer: neither HOME nor WINEPREFIX is set, so "
              "there was no place to look for it. Name the game's folder with --game FOLDER.");
}

TEST(MasterFileTest, NamesThePlacesLookedAtOnOneLine) {
    FakeLinuxHome fake;
    // Declared after the fake home, so HOME is restored before the fake home is destroyed.
    ScopedVariable home("HOME", fake.Home());
    ScopedVariable prefix("WINEPREFIX", std::nullopt);
    std::string path;
    std::string problem;
    EXPECT_FALSE(FindInstalledMasterFile(path, problem));
    const std::string steam = fake.Home() + "/.steam/steam/steamapps/common/Oblivion";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // on a match, npos otherwise.
    EXPECT_EQ(problem.rfind("It seems that Oblivion is not installed on your computer: no installed game was found "
                            "in any of these places: " +
                                steam + "; ",
                            0),
              0u)
        << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    const std::string end = fake.Home() + "/.wine/system.reg. Name the game's folder with --game FOLDER.";
    EXPECT_EQ(problem.substr(problem.size() - end.size()), end) << problem;
}

TEST(MasterFileTest, FindsTheGameInTheHomesSteamFolder) {
    FakeLinuxHome fake;
    // The game lies under .local/share/Steam, not under the .steam/steam folder that the failure
    // message names first, and the path found is spelled from there.
    const std::string game = FakeLinuxHome::InstallGame(fake.Home() + "/.local/share/Steam");
    ScopedVariable home("HOME", fake.Home());
    ScopedVariable prefix("WINEPREFIX", std::nullopt);
    std::string path;
    std::string problem;
    ASSERT_TRUE(FindInstalledMasterFile(path, problem)) << problem;
    EXPECT_EQ(path, game + "/Data/Oblivion.esm");
}

}  // namespace

}  // namespace kestrova
