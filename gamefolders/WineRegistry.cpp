/*
 * Answers registry calls from the text files of a Wine prefix. OpenKey has Read load the root's
 * file, normalises the key's path, redirects it for the 32-bit view and stores the key's values
 * under a new handle. QueryValue and CloseKey then work on that handle alone, without going back
 * to the file.
 */
#include "gamefolders/WineRegistry.h"

#include <optional>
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

// The character after parent must be a backslash, so that software2 does not count as under
// software.
bool IsUnder(const std::string& path, const std::string& parent) {
    return path.compare(0, parent.size(), parent) == 0 && (path.size() == parent.size() || path[parent.size()] == '\\');
}

// "software\x" seen from the 32-bit view of a 64-bit system is "software\wow6432node\x".
std::string ThirtyTwoBitView(const std::string& path) {
    const std::string redirected = std::string(kSoftware) + "\\" + kWow64Node;
    if (!IsUnder(path, kSoftware) || IsUnder(path, redirected)) return path;
    // The size less its terminating zero is 8, so substr keeps the backslash: software\x gives \x,
    // appended to software\wow6432node.
    return redirected + path.substr(sizeof kSoftware - 1);
}

}  // namespace

WineRegistry::WineRegistry(std::string prefix) : m_prefix(std::move(prefix)) {}

// The file is read at every call but parsed only when its text has changed; a malformed text is
// remembered too, so it is not parsed again. The pointer returned is good only until the next Read
// of the same root, which may erase or replace what it points to.
const WineRegistryFile* WineRegistry::Read(RegistryRoot root) {
    const bool machine = root == RegistryRoot::LocalMachine;
    std::optional<std::string> text =
        ReadTextFile(m_prefix + (machine ? "/system.reg" : "/user.reg"), kMaxWineRegistryFileSize);
    if (!text) {
        m_files.erase(root);
        return nullptr;
    }
    const auto known = m_files.find(root);
    if (known != m_files.end() && known->second.text == *text)
        return known->second.wellFormed ? &known->second.file : nullptr;
    ParsedFile& parsed = m_files[root];
    parsed.text = std::move(*text);
    parsed.wellFormed = ParseWineRegistryFile(parsed.text, parsed.file);
    return parsed.wellFormed ? &parsed.file : nullptr;
}

long WineRegistry::OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) {
    const WineRegistryFile* file = Read(root);
    if (file == nullptr) return kRegistryFileNotFound;
    std::string path = KeyPath(subkey);
    // Only the machine root has a separate 32-bit view here, and a file marked win32 has none, so
    // its paths stay as they are.
    if (root == RegistryRoot::LocalMachine && (access & kKeyWow64View32) != 0 && !file->win32)
        path = ThirtyTwoBitView(path);
    const WineRegistryValues* values = file->FindKey(path);
    if (values == nullptr) return kRegistryFileNotFound;
    key = m_nextKey++;
    // The values are copied, so an open key keeps its answers even if a later Read drops or
    // reparses the file.
    m_openKeys[key] = *values;
    return 0;
}

// As RegQueryValueExW: data longer than the caller takes fails and reports its length.
long WineRegistry::QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                              unsigned long& size) {
    // The key must come from OpenKey and still be open, as at throws for any other.
    const WineRegistryValues& values = m_openKeys.at(key);
    const auto found = values.find(LowerRegistryName(valueName));
    if (found == values.end()) return kRegistryFileNotFound;
    return AnswerRegistryQuery(found->second.type, found->second.data, type, data, size);
}

void WineRegistry::CloseKey(Key key) { m_openKeys.erase(key); }

}  // namespace kestrova
