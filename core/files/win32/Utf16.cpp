/*
 * Converts between UTF-8 and UTF-16 in two system calls each way: the first, without a buffer,
 * checks the text and gives its length, the second fills a string of exactly that length.
 */
#include "core/files/win32/Utf16.h"

#include <windows.h>

#include <climits>

namespace kestrova {

bool ToUtf16(const std::string& text, std::wstring& wide) {
    wide.clear();
    // The system call fails on a length of 0, so without this an empty text would count as
    // invalid.
    if (text.empty()) {
        return true;
    }
    // The system takes lengths as int; a longer text would be cut or turn negative in the cast
    // below.
    if (text.size() > INT_MAX) {
        return false;
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length) != length) {
        wide.clear();
        return false;
    }
    return true;
}

bool FromUtf16(const std::wstring& wide, std::string& text) {
    text.clear();
    if (wide.empty()) {
        return true;
    }
    if (wide.size() > INT_MAX) {
        return false;
    }
    const int size = static_cast<int>(wide.size());
    // Counted in bytes, not characters: the single unit U+20AC needs 3.
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return false;
    }
    text.resize(static_cast<std::size_t>(length));
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, text.data(), length, nullptr, nullptr) !=
        length) {
        text.clear();
        return false;
    }
    return true;
}

}  // namespace kestrova
