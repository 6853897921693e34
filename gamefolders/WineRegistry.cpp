#include "gamefolders/WineRegistry.h"

#include <utility>

#include "gamefolders/TextFile.h"

namespace kestrova {

namespace {

const char kSoftware[] = "software";
const char kWow64Node[] = "wow6432node";

// The key's path as the file names its keys: lower case, single backslashes,
// none at either end.
std::string KeyPath(const std::string& subkey) {
    std::string path;
    for (char c : LowerRegistryName(subkey)) {
        if (c == '\\' && (path.empty() || path.back() == '\\')) continue;
        path += c;
    }
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

bool IsUnder(const std::string& path, const std::string& parent) {
    return path.compare(0, parent.size(), parent) == 0 && (path.size() == parent.size() || path[parent.size()] == '\\');
}

// "software\x" seen from the 32-bit view of a 64-bit system is "software\wow6432node\x".
std::string ThirtyTwoBitView(const std::string& path) {
    const std::string redirected = std::string(kSoftware) + "\\" + kWow64Node;
    if (!IsUnder(path, kSoftware) || IsUnder(path, redirected)) return path;
    return redirected + path.substr(sizeof kSoftware - 1);
}

}  // namespace

WineRegistry::WineRegistry(std::string prefix) : m_prefix(std::move(prefix)) {}

long WineRegistry::OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) {
    const bool machine = root == RegistryRoot::LocalMachine;
    std::string text;
    WineRegistryFile file;
    if (!ReadTextFile(m_prefix + (machine ? "/system.reg" : "/user.reg"), text) || !ParseWineRegistryFile(text, file))
        return kRegistryFileNotFound;

    std::string path = KeyPath(subkey);
    if (machine && (access & kKeyWow64View32) != 0 && !file.win32) path = ThirtyTwoBitView(path);
    const auto found = file.keys.find(path);
    if (found == file.keys.end()) return kRegistryFileNotFound;
    key = m_nextKey++;
    m_openKeys[key] = std::move(found->second);
    return 0;
}

// As RegQueryValueExW: data longer than the caller takes fails and reports its length.
long WineRegistry::QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                              unsigned long& size) {
    const WineRegistryValues& values = m_openKeys.at(key);
    const auto found = values.find(LowerRegistryName(valueName));
    if (found == values.end()) return kRegistryFileNotFound;
    return AnswerRegistryQuery(found->second.type, found->second.data, type, data, size);
}

void WineRegistry::CloseKey(Key key) { m_openKeys.erase(key); }

}  // namespace kestrova
