/*
 * Runs the whole Linux search again for each folder asked for and hands back one field of its
 * result. The getters differ only in the member pointer they give Found, which keeps the result in
 * m_last. The not-found message is built from m_last, so it tells of the latest getter call.
 */
#include "gamefolders/LinuxFolderLookup.h"

#include <utility>

namespace kestrova {

LinuxFolderLookup::LinuxFolderLookup(LinuxEnvironment environment, std::string gameFolder)
    : m_environment(std::move(environment)), m_gameFolder(std::move(gameFolder)) {}

RegistryLookupResult LinuxFolderLookup::Found(const std::string LinuxGameFolders::*member, std::string& text) {
    m_last = FindLinuxGameFolders(m_environment, m_gameFolder);
    const std::string& found = m_last.*member;
    // An empty field means not found; the caller's text then keeps its old value.
    if (found.empty()) return RegistryLookupResult::KeyNotOpened;
    text = found;
    return RegistryLookupResult::Found;
}

RegistryLookupResult LinuxFolderLookup::GetMasterFilePath(std::string& path) {
    return Found(&LinuxGameFolders::masterFile, path);
}

RegistryLookupResult LinuxFolderLookup::GetPluginFolder(std::string& folder) {
    return Found(&LinuxGameFolders::pluginFolder, folder);
}

RegistryLookupResult LinuxFolderLookup::GetSaveFolder(std::string& folder) {
    return Found(&LinuxGameFolders::saveFolder, folder);
}

std::string LinuxFolderLookup::GameNotFoundMessage(RegistryLookupResult) const {
    return kestrova::GameNotFoundMessage(m_last);
}

}  // namespace kestrova
