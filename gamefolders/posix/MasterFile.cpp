#include "gamefolders/MasterFile.h"

#include <cstdlib>

#include "gamefolders/LinuxGameLookup.h"
#include "gamefolders/LookupTexts.h"

namespace kestrova {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

// The game installed through Steam or in a Wine prefix, found as the Linux
// wizard finds it; the places searched go on the one line of the reason.
bool FindInstalledMasterFile(std::string& path, std::string& problem) {
    const LinuxGameFolders folders = FindLinuxGameFolders({Variable("HOME"), Variable("WINEPREFIX")});
    if (folders.GameFound()) {
        path = folders.masterFile;
        return true;
    }
    if (folders.searched.empty()) {
        problem = texts::kGameNotFoundNowhereToLook;
    } else {
        problem = texts::kGameNotFoundOnLinux;
        for (std::size_t i = 0; i < folders.searched.size(); ++i)
            problem += (i == 0 ? " " : "; ") + folders.searched[i];
        problem += '.';
    }
    problem += " Name the game's folder with --game FOLDER.";
    return false;
}

}  // namespace kestrova
