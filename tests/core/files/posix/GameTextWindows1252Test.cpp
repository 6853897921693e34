// The Windows-1252 conversions against the system's own (iconv): for every
// character of the basic plane, the same byte or the same refusal; for every
// byte, the same character, or U+FFFD where the system knows none. The bytes
// that stand for no character (0x81, 0x8D, 0x8F, 0x90, 0x9D) are no one's.
#include <iconv.h>

#include <gtest/gtest.h>

#include <string>

#include "core/files/GameText.h"

namespace kestrova {

namespace {

std::string Utf8Of(char32_t character) {
    std::string text;
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | character >> 18);
        text += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
    return text;
}

class SystemConversion {
public:
    SystemConversion(const char* to, const char* from) : m_converter(iconv_open(to, from)) {}
    ~SystemConversion() {
        if (Opened()) iconv_close(m_converter);
    }
    bool Opened() const { return m_converter != reinterpret_cast<iconv_t>(-1); }

    // False when the system cannot convert the text.
    bool Convert(std::string text, std::string& converted) {
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* in = text.data();
        std::size_t inLeft = text.size();
        char* next = out;
        std::size_t outLeft = sizeof out;
        if (iconv(m_converter, &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1)) return false;
        converted.assign(out, next);
        return true;
    }

private:
    iconv_t m_converter;
};

TEST(GameTextWindows1252Test, AgreesWithTheSystemsConversionOnEveryCharacter) {
    SystemConversion system("WINDOWS-1252", "UTF-8");
    ASSERT_TRUE(system.Opened()) << "the system has no Windows-1252 conversion";
    int converted = 0;
    for (char32_t character = 0; character <= 0x10000; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF) continue;
        const std::string text = Utf8Of(character);
        std::string expected, gameText;
        const bool known = system.Convert(text, expected);
        ASSERT_EQ(ToGameText(text, gameText), known) << "U+" << std::hex << static_cast<unsigned>(character);
        if (known) {
            ASSERT_EQ(gameText, expected) << "U+" << std::hex << static_cast<unsigned>(character);
            ++converted;
        }
    }
    // 128 ASCII, 96 Latin-1 and 27 further characters: 256 bytes less the five unused.
    EXPECT_EQ(converted, 251);
}

TEST(GameTextWindows1252Test, GivesNoCharacterTheUnusedBytes) {
    for (char32_t character : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        std::string gameText;
        EXPECT_FALSE(ToGameText(Utf8Of(character), gameText)) << "U+" << std::hex << static_cast<unsigned>(character);
    }
}

TEST(GameTextWindows1252Test, ReadsEveryByteAsTheSystemsConversionDoes) {
    SystemConversion system("UTF-8", "WINDOWS-1252");
    ASSERT_TRUE(system.Opened()) << "the system has no Windows-1252 conversion";
    int replaced = 0;
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        const std::string gameText(1, static_cast<char>(byte));
        std::string expected;
        if (!system.Convert(gameText, expected)) {
            expected = "\uFFFD";
            ++replaced;
        }
        ASSERT_EQ(FromGameText(gameText), expected) << "byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(replaced, 5);
}

}  // namespace

}  // namespace kestrova
