#pragma once
// Where the game and the user's save games are, as the pages ask for them: from
// the registry on Windows (FolderLookup), from Steam's and Wine's folders on
// Linux (LinuxFolderLookup). Every call looks afresh.

#include <string>

namespace kestrova {

enum class RegistryLookupResult { Found, KeyNotOpened, ValueNotRead };

class GameFolders {
public:
    virtual ~GameFolders() = default;

    // The game's master file (Data\Oblivion.esm of the game's folder).
    virtual RegistryLookupResult GetMasterFilePath(std::string& path) = 0;
    // The game's data folder, where plugins lie.
    virtual RegistryLookupResult GetPluginFolder(std::string& folder) = 0;
    // The user's save games.
    virtual RegistryLookupResult GetSaveFolder(std::string& folder) = 0;

    // What the user is told when GetMasterFilePath gave result, which is not Found.
    virtual std::string GameNotFoundMessage(RegistryLookupResult result) const = 0;
};

}  // namespace kestrova
