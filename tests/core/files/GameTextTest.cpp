// Texts as the game's files hold them, in the code page of a Western edition's
// tools (Windows-1252; on Windows the system's ANSI code page, which the tests
// need to be that one): names converted to it byte for byte, or refused when a
// character has no byte there; texts read from it as UTF-8, with U+FFFD for
// the bytes it does not define.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <string>

#include "core/files/GameText.h"
#include "tests/fixtures/Utf8Text.h"

namespace kestrova {

namespace {

struct GameTextCase {
    const char* name;
    std::string text;
    bool converted;
    std::string gameText;  // when converted
};

void PrintTo(const GameTextCase& c, std::ostream* out) { *out << c.name; }

// Skips the test unless the game's code page is Windows-1252.
#ifdef _WIN32
#define SKIP_UNLESS_WINDOWS_1252() \
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252"
#else
#define SKIP_UNLESS_WINDOWS_1252() static_cast<void>(0)
#endif

class GameTextTest : public testing::TestWithParam<GameTextCase> {
protected:
    void SetUp() override { SKIP_UNLESS_WINDOWS_1252(); }
};

TEST_P(GameTextTest, ConvertsEveryCharacterOrRefusesTheText) {
    const GameTextCase& c = GetParam();
    std::string gameText = "stale";
    EXPECT_EQ(ToGameText(c.text, gameText), c.converted);
    EXPECT_EQ(gameText, c.converted ? c.gameText : "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, GameTextTest,
    testing::Values(GameTextCase{"Ascii", "Imperial", true, "Imperial"}, GameTextCase{"Empty", "", true, ""},
                    GameTextCase{"AccentedLetter", "Bret\u00f3n", true, "Bret\xF3n"},
                    GameTextCase{"LettersAboveTheControls", "\u0152uvre \u017d\u0161\u0178", true,
                                 "\x8Cuvre \x8E\x9A\x9F"},
                    GameTextCase{"EuroSignAndQuotes", "\u20ac \u201cx\u201d", true, "\x80 \x93x\x94"},
                    GameTextCase{"Cyrillic", "\u042e\u043b\u0438\u044f", false, ""},
                    GameTextCase{"Japanese", "\u3086\u304d", false, ""},
                    GameTextCase{"OneCyrillicLetterAmongLatin", "Bret\u00f3n \u042e", false, ""},
                    // A best fit would make it "A"; it is not the user's letter.
                    GameTextCase{"LetterWithALookAlike", "\u0100rgonian", false, ""},
                    GameTextCase{"BeyondTheBasicPlane", "\U0001F3F0", false, ""},
                    GameTextCase{"Windows1252BytesAreNotUtf8", "Bret\xF3n", false, ""},
                    GameTextCase{"CutSequence", "Bret\xC3", false, ""},
                    GameTextCase{"Overlong", "\xC1\xA1", false, ""}),
    [](const testing::TestParamInfo<GameTextCase>& info) { return std::string(info.param.name); });

// The bytes of Windows-1252 that stand for no character.
bool Undefined(unsigned byte) { return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D; }

TEST(GameTextReadTest, ReadsEveryByteAsOneCharacterAndTheUndefinedOnesAsTheReplacementCharacter) {
    SKIP_UNLESS_WINDOWS_1252();
    int characters = 0;
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const std::string read = FromGameText(std::string(1, static_cast<char>(byte)));
        std::u32string decoded;
        ASSERT_TRUE(DecodeUtf8(read, decoded));
        ASSERT_EQ(decoded.size(), 1u);
        const char32_t character = decoded[0];
        if (Undefined(byte)) {
            EXPECT_EQ(character, U'\uFFFD');
            continue;
        }
        ++characters;
        if (byte < 0x80 || byte >= 0xA0) {
            // ASCII, and Latin-1 above the controls: the byte is the character's number.
            EXPECT_EQ(character, byte);
        } else {
            // The letters and signs Windows-1252 puts where Latin-1 has controls.
            EXPECT_GT(character, 0xFFu);
            EXPECT_NE(character, U'\uFFFD');
        }
        // Written back, the character is the byte it was read from.
        std::string written;
        EXPECT_TRUE(ToGameText(read, written));
        EXPECT_EQ(written, std::string(1, static_cast<char>(byte)));
    }
    EXPECT_EQ(characters, 251);
}

struct GameTextReadCase {
    const char* name;
    std::string gameText;
    std::string text;
};

void PrintTo(const GameTextReadCase& c, std::ostream* out) { *out << c.name; }

class GameTextReadCasesTest : public testing::TestWithParam<GameTextReadCase> {
protected:
    void SetUp() override { SKIP_UNLESS_WINDOWS_1252(); }
};

TEST_P(GameTextReadCasesTest, ReadsTheTextAsTheGameMeansIt) {
    const GameTextReadCase& c = GetParam();
    const std::string text = FromGameText(c.gameText);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(IsValidUtf8(text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GameTextReadCasesTest,
    testing::Values(GameTextReadCase{"Ascii", "Bruma Fighters Guild", "Bruma Fighters Guild"},
                    GameTextReadCase{"Empty", "", ""},
                    GameTextReadCase{"Umlaut", "Kaiserliches Gef\xE4ngnis", "Kaiserliches Gef\u00e4ngnis"},
                    GameTextReadCase{"SharpS", "Herzzerrei\xDF" "ende Hallen", "Herzzerrei\u00dfende Hallen"},
                    GameTextReadCase{"EuroSignQuotesAndLigature", "\x80 \x84\x8Cuvre\x93 \x9F",
                                     "\u20ac \u201e\u0152uvre\u201c \u0178"},
                    // Each undefined byte is one U+FFFD; the letters around it stay.
                    GameTextReadCase{"UndefinedBytesAmongLetters", "a\x81\x8D" "b\x9D",
                                     "a\ufffd\ufffd" "b\ufffd"},
                    GameTextReadCase{"ZeroByteKept", std::string("a\0b", 3), std::string("a\0b", 3)},
                    // UTF-8 in a game file is read as the Windows-1252 it is there.
                    GameTextReadCase{"Utf8BytesAreWindows1252", "Gef\xC3\xA4ngnis", "Gef\u00c3\u00a4ngnis"}),
    [](const testing::TestParamInfo<GameTextReadCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
