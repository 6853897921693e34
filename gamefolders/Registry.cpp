#include "gamefolders/Registry.h"

namespace kestrova {

bool IsRegistryTextType(unsigned long type) {
    return type == kRegistryStringType || type == kRegistryExpandStringType || type == kRegistryMultiStringType;
}

long AnswerRegistryQuery(unsigned long storedType, const std::string& storedData, unsigned long& type,
                         std::string& data, unsigned long& size) {
    type = storedType;
    const unsigned long length =
        IsRegistryTextType(type) ? RegistryLength(storedData) : static_cast<unsigned long>(storedData.size());
    const bool fits = length <= size;
    size = length;
    if (!fits) return kRegistryMoreData;
    data = storedData;
    return 0;
}

unsigned long RegistryLength(const std::string& text) {
    unsigned long units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A character begins with a byte that does not continue another; one
        // of four bytes lies beyond U+FFFF.
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

}  // namespace kestrova
