#include "tests/gamefolders/fakes/FakeRegistry.h"

namespace kestrova {

const char kGameKeyName[] = "SOFTWARE\\Bethesda Softworks\\Oblivion";
const char kShellFoldersKeyName[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

FakeRegistry::KeyName FakeRegistry::NameOf(RegistryRoot root, RegistryView view, const std::string& subkey) {
    return {root, root == RegistryRoot::LocalMachine ? view : RegistryView::Bits64, subkey};
}

FakeRegistry::KeyData& FakeRegistry::AddKey(RegistryRoot root, const std::string& subkey, RegistryView view) {
    return m_keys[NameOf(root, view, subkey)];
}

void FakeRegistry::SetString(RegistryRoot root, const std::string& subkey, const std::string& name,
                             const std::string& text, unsigned long type) {
    SetRaw(root, subkey, name, type, text + '\0');
}

void FakeRegistry::SetRaw(RegistryRoot root, const std::string& subkey, const std::string& name,
                          unsigned long type, const std::string& bytes) {
    AddKey(root, subkey).values[name] = Value{type, bytes};
}

long FakeRegistry::OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) {
    opened.push_back({root, subkey, access});
    const RegistryView view = (access & kKeyWow64View32) != 0 ? RegistryView::Bits32 : RegistryView::Bits64;
    const auto found = m_keys.find(NameOf(root, view, subkey));
    if (found == m_keys.end()) return kRegistryFileNotFound;
    if ((access & found->second.refusedAccess) != 0) return kErrorAccessDenied;
    key = m_nextHandle++;
    m_handles[key] = &found->second;
    ++openKeys;
    return 0;
}

// As RegQueryValueExW: a value longer than the caller takes fails and reports its length.
long FakeRegistry::QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                              unsigned long& size) {
    const KeyData& keyData = *m_handles.at(key);
    const auto found = keyData.values.find(valueName);
    if (found == keyData.values.end()) return kRegistryFileNotFound;
    return AnswerRegistryQuery(found->second.type, found->second.data, type, data, size);
}

void FakeRegistry::CloseKey(Key key) {
    if (m_handles.erase(key)) --openKeys;
}

}  // namespace kestrova
