/*
 * Formats a form ID as hexadecimal text of fixed width, padded with zeros.
 */
#include "core/plugins/FormId.h"

#include <cstdio>

namespace kestrova {

std::string FormIdText(std::uint32_t formId) {
    // "0x", eight digits and the terminating zero make 11.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(formId));
    return text;
}

}  // namespace kestrova
