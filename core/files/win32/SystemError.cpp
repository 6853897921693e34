/*
 * Turns the thread's last Windows error into a phrase that fits inside a longer message, falling
 * back to the bare error number when the system has no usable text for it.
 */
#include "core/files/SystemError.h"

#include <windows.h>

#include "core/files/win32/Utf16.h"

namespace kestrova {

std::string LastSystemErrorText() {
    // Read before any other call, since FormatMessageW and the conversion may replace the last
    // error.
    const DWORD code = GetLastError();
    wchar_t text[512] = {};
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text / sizeof text[0], nullptr);
    // System messages usually end in a full stop and a line break, which would split the sentence
    // they are put into.
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ' ||
                          text[length - 1] == L'.')) {
        --length;
    }
    std::string message;
    if (length == 0 || !FromUtf16(std::wstring(text, length), message)) {
        message = "error " + std::to_string(code);
    }
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) {
        message = "the disk is full (" + message + ")";
    }
    return message;
}

}  // namespace kestrova
