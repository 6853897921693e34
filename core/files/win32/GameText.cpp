#include "core/files/GameText.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace {

const char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// How many bytes the character at text[i] takes in the code page: two from a
// lead byte of a double-byte code page, as many as its lead byte says in UTF-8,
// otherwise one; never more than the text has left.
std::size_t CharacterLength(UINT codePage, const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else if (IsDBCSLeadByteEx(codePage, lead)) {
        length = 2;
    }
    return std::min(length, text.size() - i);
}

// Windows reads the bytes that a code page does not define as C1 control
// characters (0x81 of Windows-1252 as U+0081) or as private-use characters;
// neither is a character of the text.
bool StandsForNoCharacter(const wchar_t* wide, int count) {
    for (int k = 0; k < count; ++k) {
        const wchar_t c = wide[k];
        if ((c >= 0x80 && c < 0xA0) || (c >= 0xE000 && c <= 0xF8FF)) return true;
    }
    return false;
}

}  // namespace

bool ToGameText(const std::string& text, std::string& gameText) {
    gameText.clear();
    std::wstring wide;
    if (!ToUtf16(text, wide)) {
        return false;
    }
    // A system whose ANSI code page is UTF-8 keeps the text as it is.
    if (GetACP() == CP_UTF8 || wide.empty()) {
        gameText = text;
        return true;
    }
    if (wide.size() > INT_MAX) {
        return false;
    }
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) {
        return false;
    }
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, converted.data(), length, nullptr,
                        &usedDefault);
    // Only a text that reads back as the same characters is the user's text.
    std::wstring back(wide.size(), L'\0');
    const int backLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, converted.data(), length, back.data(),
                                               static_cast<int>(back.size()));
    if (usedDefault || backLength != size || back != wide) {
        return false;
    }
    gameText = std::move(converted);
    return true;
}

// One character at a time, so that a byte the code page does not define costs
// only its own U+FFFD and the characters around it are read as they are.
std::string FromGameText(const std::string& gameText) {
    const UINT codePage = GetACP();
    std::string text;
    for (std::size_t i = 0; i < gameText.size();) {
        const std::size_t length = CharacterLength(codePage, gameText, i);
        wchar_t wide[2];
        const int count =
            MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, gameText.data() + i, static_cast<int>(length), wide, 2);
        std::string character;
        if (count > 0 && !StandsForNoCharacter(wide, count) && FromUtf16(std::wstring(wide, count), character)) {
            text += character;
            i += length;
        } else {
            // The next byte may begin a character of its own.
            text += kReplacementUtf8;
            ++i;
        }
    }
    return text;
}

}  // namespace kestrova
