#include "core/files/SystemError.h"

#include <cerrno>
#include <cstring>

namespace kestrova {

std::string LastSystemErrorText() {
    const int error = errno;
    const std::string message = std::strerror(error);
    // EFBIG is what a file size limit gives; to the user it is a full disk all the same.
    if (error == ENOSPC || error == EFBIG) {
        return "the disk is full (" + message + ")";
    }
    return message;
}

}  // namespace kestrova
