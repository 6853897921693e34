// The game's code page here is Windows-1252, the one its Western editions and
// their tools use. The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for no
// character in it: no character is converted to them, and they are read as
// U+FFFD.

#include "core/files/GameText.h"

#include <cstdint>
#include <iterator>

namespace kestrova {

namespace {

// The characters of the bytes 0x80 to 0x9F; 0 where the byte has none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes the UTF-8 character at text[i] and moves i past it; false for a
// byte sequence that is not one (stray, cut or overlong, a surrogate, beyond
// U+10FFFF).
bool NextCharacter(const std::string& text, std::size_t& i, char32_t& character) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
        character = lead;
        ++i;
        return true;
    }
    // The lead byte's high bits give the sequence's length; the rest of it
    // begins the character.
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0) {
        return false;
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // below these a sequence is overlong
    character = lead & (0x7F >> length);
    if (text.size() - i < length) {
        return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        character = character << 6 | (next & 0x3F);
    }
    if (character < kLeast[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
        return false;
    }
    i += length;
    return true;
}

// The Windows-1252 byte of the character; false when it has none.
bool ByteOf(char32_t character, std::uint8_t& byte) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        byte = static_cast<std::uint8_t>(character);
        return true;
    }
    for (std::size_t k = 0; k < std::size(kHighControls); ++k) {
        if (kHighControls[k] != 0 && kHighControls[k] == character) {
            byte = static_cast<std::uint8_t>(0x80 + k);
            return true;
        }
    }
    return false;
}

constexpr char32_t kReplacement = 0xFFFD;

// The character of a Windows-1252 byte; U+FFFD for the bytes that have none.
char32_t CharacterOf(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char32_t character = kHighControls[byte - 0x80];
        return character != 0 ? character : kReplacement;
    }
    return byte;
}

// Appends a character of the basic plane, all that Windows-1252 has, as UTF-8.
void AppendUtf8(char32_t character, std::string& text) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace

bool ToGameText(const std::string& text, std::string& gameText) {
    gameText.clear();
    std::string converted;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        std::uint8_t byte = 0;
        if (!NextCharacter(text, i, character) || !ByteOf(character, byte)) {
            return false;
        }
        converted += static_cast<char>(byte);
    }
    gameText = std::move(converted);
    return true;
}

std::string FromGameText(const std::string& gameText) {
    std::string text;
    for (char byte : gameText) {
        AppendUtf8(CharacterOf(static_cast<std::uint8_t>(byte)), text);
    }
    return text;
}

}  // namespace kestrova
