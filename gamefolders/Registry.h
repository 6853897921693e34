#pragma once
// The three registry calls the folder lookup makes, with the system's result
// codes (0 is success) and texts in UTF-8. Windows gives the real registry; the
// native tests give one in memory.

#include <cstdint>
#include <string>

namespace kestrova {

enum class RegistryRoot { LocalMachine, CurrentUser };

constexpr unsigned long kRegistryStringType = 1;        // REG_SZ
constexpr unsigned long kRegistryExpandStringType = 2;  // REG_EXPAND_SZ
constexpr unsigned long kRegistryMultiStringType = 7;   // REG_MULTI_SZ
constexpr long kRegistryFileNotFound = 2;               // ERROR_FILE_NOT_FOUND
constexpr long kRegistryInvalidData = 13;               // ERROR_INVALID_DATA
constexpr long kRegistryMoreData = 234;                 // ERROR_MORE_DATA
constexpr unsigned long kKeyRead = 0x20019;             // KEY_READ
constexpr unsigned long kKeyWow64View32 = 0x0200;       // KEY_WOW64_32KEY
constexpr unsigned long kKeyWow64View64 = 0x0100;       // KEY_WOW64_64KEY

// Whether the registry keeps values of this type as text.
bool IsRegistryTextType(unsigned long type);
// The length of a UTF-8 text as the registry counts it: in UTF-16 units, so a
// character beyond U+FFFF counts twice.
unsigned long RegistryLength(const std::string& text);

// Answers a query of a value held in memory (type and data as Registry::QueryValue
// gives them) as RegQueryValueExW does: the registries that are not the system's
// answer with this.
long AnswerRegistryQuery(unsigned long storedType, const std::string& storedData, unsigned long& type,
                         std::string& data, unsigned long& size);

class Registry {
public:
    using Key = std::intptr_t;
    virtual ~Registry() = default;

    virtual long OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) = 0;
    // As RegQueryValueExW, with texts in UTF-8. data receives the value's data:
    // for the text types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) the text, zeros
    // included, for any other type the bytes as stored. size counts a text in
    // characters as the system does (RegistryLength) and other data in bytes:
    // on entry the most the caller takes, on return the value's own; a value
    // longer than that fails (ERROR_MORE_DATA).
    virtual long QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                            unsigned long& size) = 0;
    virtual void CloseKey(Key key) = 0;
};

}  // namespace kestrova
