#pragma once
// The text files in which Wine keeps a prefix's registry: system.reg holds
// HKEY_LOCAL_MACHINE, user.reg the user's HKEY_CURRENT_USER.

#include <cstddef>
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

// The longest line read, in bytes, line end not counted. The registry's own
// limits (key names of 255 characters, 512 levels, value names of 16,383
// characters) keep its lines well under it, even with every character
// escaped; longer values there may be, but the lookup reads none longer than
// 255 characters.
constexpr std::size_t kMaxWineRegistryLine = 1u << 20;

struct WineRegistryFile {
    bool win32 = false;  // "#arch=win32": a 32-bit prefix, whose registry has one view only
    // The keys the file names, by key path ("software\\wine", with single
    // backslashes), then by value name ("" for the default value), both in
    // ASCII lower case, since the registry ignores case. Each key is held
    // once, so the whole takes memory in proportion to the file.
    std::map<std::string, WineRegistryValues> keys;

    // The values of the key at path (as keys names them), none for a parent
    // of a key the file names, which opens as well; nullptr for no key.
    const WineRegistryValues* FindKey(const std::string& path) const;
};

// A key path or value name as the registry compares them: in ASCII lower case.
std::string LowerRegistryName(std::string name);

// Reads the text Wine writes: the first line "WINE REGISTRY Version 2", then
// keys as "[Path\\To\\Key] time" and their values as "name"="text",
// "name"=str(2):"text", "name"=dword:0000002a or "name"=hex(7):61,00,... (lists
// of bytes continued over lines ending in a backslash), texts with Wine's
// escapes (\\, \", \n, \x00e9, octal), lines ending in LF or CR LF. False for
// text without that first line; a line that does not parse is skipped, as Wine
// itself skips it, and so is a line longer than kMaxWineRegistryLine (a key
// line with the values under it).
bool ParseWineRegistryFile(const std::string& text, WineRegistryFile& file);

}  // namespace kestrova
