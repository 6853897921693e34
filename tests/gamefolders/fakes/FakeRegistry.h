#pragma once
// A registry in memory: keys with typed raw values, keys that refuse some
// access rights, and a record of what was asked. HKEY_LOCAL_MACHINE has a
// 32-bit and a 64-bit view, as a 64-bit program sees it: an open without a
// view bit reaches the 64-bit one. HKEY_CURRENT_USER has one for both.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gamefolders/Registry.h"

namespace kestrova {

constexpr long kErrorAccessDenied = 5;  // ERROR_ACCESS_DENIED
constexpr unsigned long kKeyWriteRights = 0x0006;  // KEY_SET_VALUE | KEY_CREATE_SUB_KEY
constexpr unsigned long kRegistryDwordType = 4;  // REG_DWORD
constexpr unsigned long kRegistryBinaryType = 3;  // REG_BINARY

extern const char kGameKeyName[];          // HKLM SOFTWARE\Bethesda Softworks\Oblivion
extern const char kShellFoldersKeyName[];  // HKCU ...\Explorer\Shell Folders

enum class RegistryView { Bits32, Bits64 };

class FakeRegistry : public Registry {
public:
    struct Value {
        unsigned long type = kRegistryStringType;
        std::string data;  // UTF-8 for the text types, the bytes as stored for the others
    };
    struct KeyData {
        std::map<std::string, Value> values;
        unsigned long refusedAccess = 0;  // an open asking for any of these bits fails
    };
    struct OpenRequest {
        RegistryRoot root;
        std::string subkey;
        unsigned long access;
    };

    // Keys of HKEY_LOCAL_MACHINE go to the 32-bit view unless told, where the game's installer writes.
    KeyData& AddKey(RegistryRoot root, const std::string& subkey, RegistryView view = RegistryView::Bits32);
    // A string value stored with its terminating zero.
    void SetString(RegistryRoot root, const std::string& subkey, const std::string& name, const std::string& text,
                   unsigned long type = kRegistryStringType);
    void SetRaw(RegistryRoot root, const std::string& subkey, const std::string& name, unsigned long type,
                const std::string& bytes);

    // The game's "Installed Path" and the user's "Personal" folder.
    void SetInstalledPath(const std::string& folder, RegistryView view = RegistryView::Bits32) {
        AddKey(RegistryRoot::LocalMachine, kGameKeyName, view).values["Installed Path"] =
            Value{kRegistryStringType, folder + '\0'};
    }
    void SetDocuments(const std::string& folder) { SetString(RegistryRoot::CurrentUser, kShellFoldersKeyName, "Personal", folder); }

    std::vector<OpenRequest> opened;
    int openKeys = 0;  // opened and not yet closed

    long OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) override;
    long QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                    unsigned long& size) override;
    void CloseKey(Key key) override;

private:
    using KeyName = std::tuple<RegistryRoot, RegistryView, std::string>;
    static KeyName NameOf(RegistryRoot root, RegistryView view, const std::string& subkey);

    std::map<KeyName, KeyData> m_keys;
    std::map<Key, const KeyData*> m_handles;
    Key m_nextHandle = 1;
};

}  // namespace kestrova
