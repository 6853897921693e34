// The one crossing between the program's UTF-8 and the system's UTF-16: every
// valid text comes back as it was, and an invalid one is refused instead of
// being read as other characters, so a path never names another file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/files/win32/Utf16.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// One text in both encodings. The name becomes part of the test's name, so it has to be made of
// letters, digits or underscores.
struct ValidCase {
    const char* name;
    std::string text;
    std::wstring wide;
};

// Prints the name, since gtest would otherwise show the struct's raw bytes.
void PrintTo(const ValidCase& c, std::ostream* out) { *out << c.name; }

class Utf16ValidTest : public testing::TestWithParam<ValidCase> {};

TEST_P(Utf16ValidTest, ConvertsBothWaysUnchanged) {
    // Filled beforehand, so the empty text passes only if the conversion really replaces what was
    // there.
    std::wstring wide = L"stale";
    ASSERT_TRUE(ToUtf16(GetParam().text, wide));
    EXPECT_EQ(wide, GetParam().wide);
    std::string text = "stale";
    ASSERT_TRUE(FromUtf16(GetParam().wide, text));
    EXPECT_EQ(text, GetParam().text);
}

// U+1F3F0 shows the surrogate arithmetic: less 0x10000 it is 0xF3F0, whose upper ten bits 0x3C
// give D83C and lower ten 0x3F0 give DFF0. The text with zeros inside states its length of 4, as a
// plain literal would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16ValidTest,
    testing::Values(ValidCase{"Empty", "", L""}, ValidCase{"Ascii", "C:\\Saves\\a.ess", L"C:\\Saves\\a.ess"},
                    ValidCase{"Cyrillic", "\xD0\xAE\xD0\xBB\xD0\xB8\xD1\x8F", L"\x042E\x043B\x0438\x044F"},
                    ValidCase{"Japanese", "\xE3\x82\x86\xE3\x81\x8D", L"\x3086\x304D"},
                    ValidCase{"BeyondTheBasicPlane", "\xF0\x9F\x8F\xB0", L"\xD83C\xDFF0"},
                    ValidCase{"ZerosInside", std::string("a\0b\0", 4), std::wstring(L"a\0b\0", 4)}),
    [](const testing::TestParamInfo<ValidCase>& info) { return std::string(info.param.name); });

struct InvalidUtf8Case {
    const char* name;
    std::string text;
};

void PrintTo(const InvalidUtf8Case& c, std::ostream* out) { *out << c.name; }

class Utf16FromInvalidUtf8Test : public testing::TestWithParam<InvalidUtf8Case> {};

TEST_P(Utf16FromInvalidUtf8Test, IsRefused) {
    std::wstring wide = L"stale";
    EXPECT_FALSE(ToUtf16(GetParam().text, wide));
    // A refusal also empties the output, so no earlier text can be taken for the result.
    EXPECT_EQ(wide, L"");
}

// Each text breaks UTF-8 in another way: F3 opens a sequence that n can't continue, C0 AF spells
// the slash in two bytes, ED A0 80 is the surrogate D800, and F4 90 80 80 is 0x110000, one past
// the last character.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16FromInvalidUtf8Test,
    testing::Values(InvalidUtf8Case{"StrayContinuation", "a\x80"}, InvalidUtf8Case{"Windows1252Byte", "Bret\xF3n"},
                    InvalidUtf8Case{"CutAtTheEnd", "\xE3\x82"}, InvalidUtf8Case{"Overlong", "\xC0\xAF"},
                    InvalidUtf8Case{"EncodedSurrogate", "\xED\xA0\x80"},
                    InvalidUtf8Case{"BeyondTheLastCharacter", "\xF4\x90\x80\x80"}),
    [](const testing::TestParamInfo<InvalidUtf8Case>& info) { return std::string(info.param.name); });

TEST(Utf16FromInvalidUtf16Test, LoneSurrogatesAreRefused) {
    // The second text is split in two literals because b is a hex digit and would be read into the
    // escape. The third holds a valid pair in the wrong order.
    for (const std::wstring& wide : {std::wstring(L"a\xD800"),
                                     std::wstring(L"\xDC00"
                                                  L"b"),
                                     std::wstring(L"\xDFF0\xD83C")}) {
        std::string text = "stale";
        EXPECT_FALSE(FromUtf16(wide, text));
        EXPECT_EQ(text, "");
    }
}

// A lenient conversion would read the stray byte as U+FFFD, or as the
// character it is in Windows-1252; a file of either name must not be the one opened.
TEST(InvalidPathTest, NamesNoFileEvenWhenALookAlikeExists) {
    TempDir dir;
    for (const char* lookAlike : {"a\xEF\xBF\xBD.ess", "a\xC3\xBF.ess"}) {
        WriteFileBytes(dir.Path(lookAlike), Bytes(12, 'x'));
    }
    const std::string invalid = dir.Path("a") + "\xFF.ess";
    for (CMyFile::Mode mode : {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite, CMyFile::Mode::CreateWrite}) {
        CMyFile file;
        EXPECT_FALSE(file.Open(invalid, mode));
    }
    EXPECT_FALSE(FileExists(invalid));
    EXPECT_FALSE(PathExists(invalid));
    EXPECT_FALSE(MoveFileToFreeName(dir.Path("a\xC3\xBF.ess"), invalid));
    // The target is a real file that opens, so the invalid source is what makes the move fail.
    CMyFile target;
    ASSERT_TRUE(OpenForReplacing(dir.Path("a\xEF\xBF\xBD.ess"), target));
    EXPECT_FALSE(MoveFileOnto(invalid, target));
    for (const char* lookAlike : {"a\xEF\xBF\xBD.ess", "a\xC3\xBF.ess"}) {
        EXPECT_EQ(ReadFileBytes(dir.Path(lookAlike)), Bytes(12, 'x'));
    }
}

}  // namespace

}  // namespace kestrova
