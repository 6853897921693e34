#include "gamefolders/FolderLookup.h"

#include <algorithm>
#include <vector>

#include "gamefolders/LookupTexts.h"

namespace kestrova {

namespace {

// The game's 32-bit installer writes its key to the 32-bit view of the
// registry. A key written by hand or by another installer may be in the 64-bit
// view alone (reg.exe writes there by default), so that view is read next.
const char kGameKey[] = "SOFTWARE\\Bethesda Softworks\\Oblivion";
const std::vector<unsigned long> kGameKeyViews = {kKeyRead | kKeyWow64View32, kKeyRead | kKeyWow64View64};
const char kGameValue[] = "Installed Path";

const char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kDocumentsValue[] = "Personal";
const std::vector<unsigned long> kDocumentsAccess = {kKeyRead};

// Characters, the terminating zero included: a value holds at most 255, in any script.
constexpr unsigned long kValueCapacity = 256;

}  // namespace

long ReadRegistryString(Registry& registry, Registry::Key key, const std::string& valueName, std::string& text,
                        unsigned long& size) {
    unsigned long count = size;
    size = 0;
    unsigned long type = 0;
    std::string data;
    const long status = registry.QueryValue(key, valueName, type, data, count);
    if (status != 0) return status;
    if (type != kRegistryStringType && type != kRegistryExpandStringType) return kRegistryInvalidData;
    if (count == 0) {
        text.clear();
        return 0;
    }
    if (data.empty() || data.back() != '\0') return kRegistryInvalidData;
    text = data.substr(0, data.find('\0'));
    size = count;
    return 0;
}

FolderLookup::FolderLookup(Registry& registry) : m_registry(registry) {}

RegistryLookupResult FolderLookup::GetMasterFilePath(std::string& path) {
    return Lookup(RegistryRoot::LocalMachine, kGameKey, kGameKeyViews, kGameValue, "Data\\Oblivion.esm", path);
}

RegistryLookupResult FolderLookup::GetPluginFolder(std::string& folder) {
    return Lookup(RegistryRoot::LocalMachine, kGameKey, kGameKeyViews, kGameValue, "Data", folder);
}

RegistryLookupResult FolderLookup::GetSaveFolder(std::string& folder) {
    return Lookup(RegistryRoot::CurrentUser, kShellFoldersKey, kDocumentsAccess, kDocumentsValue,
                  "\\My Games\\Oblivion\\Saves", folder);
}

std::string FolderLookup::GameNotFoundMessage(RegistryLookupResult result) const {
    return result == RegistryLookupResult::KeyNotOpened ? texts::kGameKeyNotOpened : texts::kGameValueNotRead;
}

// The key is read from the first view in which it opens. The value is taken
// up to its first zero byte and the suffix appended as it is: the stored
// folders carry (or lack) their own trailing backslash.
RegistryLookupResult FolderLookup::Lookup(RegistryRoot root, const char* subkey,
                                          const std::vector<unsigned long>& accessByView, const char* valueName,
                                          const char* suffix, std::string& text) {
    Registry::Key key = 0;
    const auto opens = [&](unsigned long access) { return m_registry.OpenKey(root, subkey, access, key) == 0; };
    if (std::none_of(accessByView.begin(), accessByView.end(), opens)) return RegistryLookupResult::KeyNotOpened;
    std::string value;
    unsigned long size = kValueCapacity;
    const long status = ReadRegistryString(m_registry, key, valueName, value, size);
    m_registry.CloseKey(key);
    if (status != 0) return RegistryLookupResult::ValueNotRead;
    text = value + suffix;
    return RegistryLookupResult::Found;
}

}  // namespace kestrova
