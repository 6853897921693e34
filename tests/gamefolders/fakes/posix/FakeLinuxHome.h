#pragma once
// A home folder of a test's own, in which the test installs Steam folders,
// libraries (on other "drives" too: folders beside the home), the game,
// Proton's prefix and Wine prefixes, in the texts those programs write.

#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/TempDir.h"

namespace kestrova {

struct ListedLibrary {
    std::string folder;
    std::vector<std::string> apps;  // app ids
};

// A registry key as Wine writes it, with its string values.
struct WineKey {
    std::string path;  // with single backslashes, as the registry names it
    std::vector<std::pair<std::string, std::string>> strings;
};

class FakeLinuxHome {
public:
    FakeLinuxHome();

    const std::string& Home() const { return m_home; }
    // A folder outside the home, as another drive (an SD card) is.
    std::string Drive(const std::string& name) const { return m_dir.Path(name); }

    // Writes the file, making its folders.
    static void Write(const std::string& path, const std::string& text);
    static void MakeFolder(const std::string& path);

    // The game in the library (steamapps/common/Oblivion with Data/Oblivion.esm); returns its folder.
    static std::string InstallGame(const std::string& library);
    // Proton's save folder for the game in the library; returns it.
    static std::string MakeProtonSaves(const std::string& library, const std::string& documents = "Documents");

    // libraryfolders.vdf in Steam's older flat format and in its current one.
    static std::string OldLibraryList(const std::vector<std::string>& folders);
    static std::string NewLibraryList(const std::vector<ListedLibrary>& libraries);

    // A registry file of a prefix, win64 unless told.
    static std::string WineRegistryText(const std::vector<WineKey>& keys, const std::string& arch = "win64");
    // A Wine prefix with its drive C and drive Z links, and the game's key
    // (in the 32-bit view unless told) naming windowsFolder, and the user's
    // documents as C:\users\me\Documents. Returns the prefix's drive_c.
    static std::string MakeWinePrefix(const std::string& prefix, const std::string& gameKey,
                                      const std::string& windowsFolder, const std::string& arch = "win64");

private:
    TempDir m_dir;
    std::string m_home;
};

// The key of the game in the 32-bit view of a 64-bit prefix, and in its own view.
extern const char kWow64GameKey[];
extern const char kPlainGameKey[];

}  // namespace kestrova
