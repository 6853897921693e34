#pragma once
// Where the game and the user's save games live, read from the registry afresh
// at every use.

#include <string>
#include <vector>

#include "gamefolders/GameFolders.h"
#include "gamefolders/Registry.h"

namespace kestrova {

// Reads a REG_SZ or REG_EXPAND_SZ value, unexpanded, into text, up to its first
// zero. size is the most characters taken on entry, the terminating zero
// included; on success it is the number read, the terminating zero included,
// else 0. Returns 0, the query's own error code, or kRegistryInvalidData for
// another type or for data that does not end in a zero.
long ReadRegistryString(Registry& registry, Registry::Key key, const std::string& valueName, std::string& text,
                        unsigned long& size);

class FolderLookup : public GameFolders {
public:
    explicit FolderLookup(Registry& registry);

    // The game's master file: "Installed Path" followed by "Data\Oblivion.esm".
    RegistryLookupResult GetMasterFilePath(std::string& path) override;
    // The game's data folder: "Installed Path" followed by "Data".
    RegistryLookupResult GetPluginFolder(std::string& folder) override;
    // The user's save games: "Personal" followed by "\My Games\Oblivion\Saves".
    RegistryLookupResult GetSaveFolder(std::string& folder) override;

    // Names the registry key or value that could not be read.
    std::string GameNotFoundMessage(RegistryLookupResult result) const override;

private:
    // accessByView: the access masks to open the key with, one per registry view, in the order tried.
    RegistryLookupResult Lookup(RegistryRoot root, const char* subkey, const std::vector<unsigned long>& accessByView,
                                const char* valueName, const char* suffix, std::string& text);

    Registry& m_registry;
};

}  // namespace kestrova
