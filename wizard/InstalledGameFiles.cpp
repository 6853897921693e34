#include "wizard/InstalledGameFiles.h"

#include "core/files/GameDataFiles.h"
#include "gamefolders/GameFolders.h"

namespace kestrova {

std::vector<RunFile> InstalledGameFiles(GameFolders& folders) {
    std::vector<RunFile> files;
    std::string master, dataFolder;
    if (folders.GetMasterFilePath(master) == RegistryLookupResult::Found) {
        files.push_back({RunFileRole::GameFile, master});
    }
    if (folders.GetPluginFolder(dataFolder) == RegistryLookupResult::Found) {
        const std::vector<RunFile> data = GameDataFiles(dataFolder, {});
        files.insert(files.end(), data.begin(), data.end());
    }
    return files;
}

MasterLocation InstalledMaster(GameFolders& folders) {
    MasterLocation master;
    const RegistryLookupResult result = folders.GetMasterFilePath(master.path);
    if (result != RegistryLookupResult::Found) {
        master.path.clear();
        master.problem = folders.GameNotFoundMessage(result);
    }
    return master;
}

}  // namespace kestrova
