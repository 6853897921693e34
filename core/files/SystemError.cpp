/*
 * Turns the last system error into an exception, so call it straight after the failure.
 */
#include "core/files/SystemError.h"

#include "core/files/FileError.h"

namespace kestrova {

void ThrowLastSystemError(const std::string& path, const char* what) {
    throw FileError(path, std::string(what) + " failed: " + LastSystemErrorText());
}

}  // namespace kestrova
