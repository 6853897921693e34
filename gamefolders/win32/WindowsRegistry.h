#pragma once
// The system's registry, read through the wide-character calls.

#include "gamefolders/Registry.h"

namespace kestrova {

class WindowsRegistry : public Registry {
public:
    long OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) override;
    long QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& text,
                    unsigned long& size) override;
    void CloseKey(Key key) override;
};

}  // namespace kestrova
