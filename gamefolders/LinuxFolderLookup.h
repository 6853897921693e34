#pragma once
// The pages' folder lookup on Linux: the game and the save games found in
// Steam's libraries, Proton's prefix or a Wine prefix, looked for afresh at
// every call, so a game installed while the wizard runs is found at once.

#include <string>

#include "gamefolders/GameFolders.h"
#include "gamefolders/LinuxGameLookup.h"

namespace kestrova {

class LinuxFolderLookup : public GameFolders {
public:
    // gameFolder, when not empty, names the game's folder and is taken as given.
    explicit LinuxFolderLookup(LinuxEnvironment environment, std::string gameFolder = {});

    // Without a game: KeyNotOpened, the one failure there is on Linux.
    RegistryLookupResult GetMasterFilePath(std::string& path) override;
    RegistryLookupResult GetPluginFolder(std::string& folder) override;
    // Without a save folder that exists: KeyNotOpened.
    RegistryLookupResult GetSaveFolder(std::string& folder) override;

    // Lists the places searched by the last lookup.
    std::string GameNotFoundMessage(RegistryLookupResult result) const override;

private:
    RegistryLookupResult Found(const std::string LinuxGameFolders::*member, std::string& text);

    LinuxEnvironment m_environment;
    std::string m_gameFolder;
    LinuxGameFolders m_last;
};

}  // namespace kestrova
