#include "gamefolders/MasterFile.h"

#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"

namespace kestrova {

// The game's registry key, read as the wizard reads it.
bool FindInstalledMasterFile(std::string& path, std::string& problem) {
    WindowsRegistry registry;
    FolderLookup folders(registry);
    const RegistryLookupResult result = folders.GetMasterFilePath(path);
    if (result == RegistryLookupResult::Found) return true;
    problem = folders.GameNotFoundMessage(result) + " Name the game's folder with --game FOLDER.";
    return false;
}

}  // namespace kestrova
