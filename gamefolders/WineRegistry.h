#pragma once
// The registry of a Wine prefix, read from the prefix's own files (system.reg,
// user.reg) without running Wine, so that the folder lookup finds the game
// that a Wine prefix holds.

#include <cstdint>
#include <map>
#include <string>

#include "gamefolders/Registry.h"
#include "gamefolders/WineRegistryFile.h"

namespace kestrova {

// A registry file larger than this opens no key: Wine's are a few MiB, even in
// a prefix with many programs.
constexpr std::uintmax_t kMaxWineRegistryFileSize = 64u << 20;

class WineRegistry : public Registry {
public:
    explicit WineRegistry(std::string prefix);

    // Reads the root's file afresh at every open, and parses it again only
    // when its text has changed since the last open, so one lookup parses it
    // once. In a 64-bit prefix the 32-bit view (kKeyWow64View32) of
    // HKEY_LOCAL_MACHINE\Software is its Wow6432Node subkey, as the game's
    // 32-bit installer finds it; a 32-bit prefix has one view only. Names are
    // compared ignoring case. A missing, malformed or too large file opens no
    // key (ERROR_FILE_NOT_FOUND). Access rights are not checked: the files are
    // only read.
    long OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) override;
    // Texts come in UTF-8 with their terminating zero.
    long QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                    unsigned long& size) override;
    void CloseKey(Key key) override;

private:
    // A root's file as last read, and what it parsed to.
    struct ParsedFile {
        std::string text;
        bool wellFormed = false;
        WineRegistryFile file;
    };

    // The root's file, parsed; nullptr when it is missing, too large or malformed.
    const WineRegistryFile* Read(RegistryRoot root);

    std::string m_prefix;
    std::map<RegistryRoot, ParsedFile> m_files;
    std::map<Key, WineRegistryValues> m_openKeys;  // each key's values as read at its open
    Key m_nextKey = 1;
};

}  // namespace kestrova
