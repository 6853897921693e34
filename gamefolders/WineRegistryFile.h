#pragma once
// The text files in which Wine keeps a prefix's registry: system.reg holds
// HKEY_LOCAL_MACHINE, user.reg the user's HKEY_CURRENT_USER.

#include <map>
#include <string>

namespace kestrova {

struct WineRegistryValue {
    unsigned long type = 0;
    // As the registry query gives it, with texts in UTF-8 (the encoding of the
    // Unix file names they lead to) and string values ending in their zero byte.
    std::string data;
};

using WineRegistryValues = std::map<std::string, WineRegistryValue>;

struct WineRegistryFile {
    bool win32 = false;  // "#arch=win32": a 32-bit prefix, whose registry has one view only
    // By key path ("software\\wine", with single backslashes), then by value
    // name ("" for the default value), both in ASCII lower case, since the
    // registry ignores case. A key's parents are keys too.
    std::map<std::string, WineRegistryValues> keys;
};

// A key path or value name as the registry compares them: in ASCII lower case.
std::string LowerRegistryName(std::string name);

// Reads the text Wine writes: the first line "WINE REGISTRY Version 2", then
// keys as "[Path\\To\\Key] time" and their values as "name"="text",
// "name"=str(2):"text", "name"=dword:0000002a or "name"=hex(7):61,00,... (lists
// of bytes continued over lines ending in a backslash), texts with Wine's
// escapes (\\, \", \n, \x00e9, octal). False for text without that first line;
// a line that does not parse is skipped, as Wine itself skips it.
bool ParseWineRegistryFile(const std::string& text, WineRegistryFile& file);

}  // namespace kestrova
