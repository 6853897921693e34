/*
 * Checks that the text files of a Wine prefix, system.reg and user.reg, can be queried through the
 * Registry interface with the status codes, types and data bytes that Windows would give. Most
 * tests write a file into a temporary prefix, open a key with WineRegistry, query a value and
 * close the key. Others put FolderLookup on top of it to show that the game's folders are found
 * that way, or call ParseWineRegistryFile directly. The last groups cover very deep keys and the
 * limit of 1 MiB on a line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "gamefolders/FolderLookup.h"
#include "gamefolders/WineRegistry.h"
#include "gamefolders/WineRegistryFile.h"
#include "tests/fixtures/TempDir.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

namespace kestrova {

namespace {

// The numbers of ERROR_FILE_NOT_FOUND and ERROR_MORE_DATA on Windows. A missing key and a missing
// value give the same first one, so a case needs its opens field to tell them apart.
constexpr long kFileNotFound = 2;
constexpr long kMoreData = 234;
// The REG_ type numbers of Windows. In the file they appear as str(2), hex(2) or str(7), while a
// plain string, hex and dword have types of their own.
constexpr unsigned long kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4, kMultiSz = 7;

// As Wine 8 writes a 64-bit prefix's system.reg after
//   wine reg add "HKLM\Software\Bethesda Softworks\Oblivion" /v "Installed Path" /d "C:\Games\Oblivion32\" /reg:32
// and the same key in the 64-bit view with the other values; then lines
// written by hand.
const std::string kSystemReg = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win64

[Software\\Bethesda Softworks\\Oblivion] 1797914280
#time=1dd91ce3982802a
"Bin"=hex:01,02,ff
"Installed Path"="D:\\Spiele\\\x00d6blivion 64\\"
"Num"=dword:00000007
"Other"=str(2):"%ProgramFiles%\\a\"b"

[Software\\Wow6432Node\\Bethesda Softworks\\Oblivion] 1797914279
#time=1dd91ce3914af32
"Installed Path"="C:\\Games\\Oblivion32\\"

[Software\\Test] 1797914281
@="the default"
"Escapes"="tab\there caf\xe9 \x20ac \xd83d\xde00 \101 \x"
"Lone"="\xd83d!"
"Multi"=str(7):"a\0b\0"
"Spaced" = "x"
"Wide"=hex(2):43,00,3a,00,5c,00,e9,00,\
  00,00
"Broken"=hex:zz
"After"="read"
"Unended"="no quote
"Last"=dword:0000002a
)";

// A case with opens false stops after the open, so its type and data are never compared.
struct QueryCase {
    const char* name;
    std::string subkey;
    unsigned long access;
    std::string valueName;
    bool opens;
    long result;         // of the open when it fails, else of the query
    unsigned long type;  // with success
    std::string data;    // with success
};

// Names the case in GoogleTest's failure messages in place of a dump of its bytes.
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

// The file with each line ended in CR LF, as a file copied from Windows or edited there.
std::string WithCrlf(const std::string& text) {
    std::string crlf;
    // Puts a CR before each LF without looking for one already there, so the text given must have
    // bare LF ends.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

enum class LineEnds { Lf, CrLf };

// The line end is a separate parameter, so the expected result of a case is the same for both
// kinds of file.
class WineRegistryQueryTest : public testing::TestWithParam<std::tuple<QueryCase, LineEnds>> {};

TEST_P(WineRegistryQueryTest, ReadsTheValueAsTheSystemsQueryWould) {
    const QueryCase& c = std::get<0>(GetParam());
    TempDir dir;
    FakeLinuxHome::Write(dir.Path("system.reg"),
                         std::get<1>(GetParam()) == LineEnds::CrLf ? WithCrlf(kSystemReg) : kSystemReg);
    WineRegistry registry(dir.Root());

    Registry::Key key = 0;
    const long opened = registry.OpenKey(RegistryRoot::LocalMachine, c.subkey, c.access, key);
    if (!c.opens) {
        EXPECT_EQ(opened, c.result);
        return;
    }
    ASSERT_EQ(opened, 0);
    std::string data;
    // Goes in as the room for the data in bytes. The size is part of the query's contract: a value
    // that does not fit is refused, not cut.
    unsigned long size = 256;
    unsigned long type = 0;
    const long queried = registry.QueryValue(key, c.valueName, type, data, size);
    // Closed before the assertion, which leaves the test when it fails.
    registry.CloseKey(key);
    ASSERT_EQ(queried, c.result);
    if (queried != 0) return;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
}

const std::string kGame = "Software\\Bethesda Softworks\\Oblivion";
const std::string kTest = "Software\\Test";
// No view is named here. In the 64-bit prefix of this text, that reads the same key as asking for
// the 64-bit view.
constexpr unsigned long kRead = kKeyRead;
constexpr unsigned long kRead32 = kKeyRead | kKeyWow64View32;
constexpr unsigned long kRead64 = kKeyRead | kKeyWow64View64;

// String data counts its terminating zero, as on Windows, so expected strings need it added to
// compare equal.
std::string Z(const std::string& text) { return text + '\0'; }

// The view decides the key: with the 32-bit flag Software\Bethesda Softworks\Oblivion is read
// below Wow6432Node, but a path that already names Wow6432Node is not redirected again.
// Software\Bethesda Softworks has no line of its own and opens because a key below it does, though
// without values. The literal is split after \x96 because the b of "blivion" is a hex digit and
// would be read as part of the escape.
const QueryCase kQueryCases[] = {
    QueryCase{"ThirtyTwoBitViewIsWow6432Node", kGame, kRead32, "Installed Path", true, 0, kSz,
              Z("C:\\Games\\Oblivion32\\")},
    QueryCase{"SixtyFourBitViewIsTheKeyItself", kGame, kRead64, "Installed Path", true, 0, kSz,
              Z("D:\\Spiele\\\xC3\x96"
                "blivion 64\\")},
    QueryCase{"NoViewAskedIsTheKeyItself", kGame, kRead, "Installed Path", true, 0, kSz,
              Z("D:\\Spiele\\\xC3\x96"
                "blivion 64\\")},
    QueryCase{"Wow6432NodeNamedOutright", "SOFTWARE\\WOW6432NODE\\Bethesda Softworks\\Oblivion", kRead32,
              "installed path", true, 0, kSz, Z("C:\\Games\\Oblivion32\\")},
    QueryCase{"NamesInAnyCase", "software\\BETHESDA SOFTWORKS\\oblivion\\", kRead, "INSTALLED PATH", true, 0, kSz,
              Z("D:\\Spiele\\\xC3\x96"
                "blivion 64\\")},
    QueryCase{"ParentKeyWithoutLineOfItsOwn", "Software\\Bethesda Softworks", kRead, "Installed Path", true,
              kFileNotFound, 0, ""},
    QueryCase{"ExpandString", kGame, kRead, "Other", true, 0, kExpandSz, Z("%ProgramFiles%\\a\"b")},
    QueryCase{"Dword", kGame, kRead, "Num", true, 0, kDword, std::string("\7\0\0\0", 4)},
    QueryCase{"Binary", kGame, kRead, "Bin", true, 0, kBinary, "\x01\x02\xff"},
    QueryCase{"DefaultValue", kTest, kRead, "", true, 0, kSz, Z("the default")},
    QueryCase{"Escapes", kTest, kRead, "Escapes", true, 0, kSz,
              Z("tab\there caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 A x")},
    QueryCase{"LoneSurrogate", kTest, kRead, "Lone", true, 0, kSz, Z("\xEF\xBF\xBD!")},
    QueryCase{"MultiString", kTest, kRead, "Multi", true, 0, kMultiSz, std::string("a\0b\0\0", 5)},
    QueryCase{"SpacesAroundTheEqualsSign", kTest, kRead, "Spaced", true, 0, kSz, Z("x")},
    QueryCase{"StringStoredAsBytesOverTwoLines", kTest, kRead, "Wide", true, 0, kExpandSz, Z("C:\\\xC3\xA9")},
    QueryCase{"MalformedBytesNotRead", kTest, kRead, "Broken", true, kFileNotFound, 0, ""},
    QueryCase{"LineAfterAMalformedOneRead", kTest, kRead, "After", true, 0, kSz, Z("read")},
    QueryCase{"UnendedStringNotRead", kTest, kRead, "Unended", true, kFileNotFound, 0, ""},
    QueryCase{"LineAfterAnUnendedStringRead", kTest, kRead, "Last", true, 0, kDword, std::string("\x2a\0\0\0", 4)},
    QueryCase{"MissingValue", kGame, kRead, "Version", true, kFileNotFound, 0, ""},
    QueryCase{"MissingKey", "Software\\Bethesda Softworks\\Morrowind", kRead, "Installed Path", false, kFileNotFound, 0,
              ""},
    QueryCase{"MissingKeyInThe32BitView", kTest, kRead32, "", false, kFileNotFound, 0, ""}};

// Runs each case against both line ends. Expected data is UTF-8: \x00d6 becomes C3 96, the pair
// \xd83d\xde00 becomes F0 9F 98 80, and a lone half becomes EF BF BD, the replacement character.
// \101 is octal for A, and \x without digits is just x. Wide holds UTF-16 bytes, low byte first,
// so 43,00,3a,00 reads as "C:", and its backslash at the line's end has to join the next line with
// CR LF too.
INSTANTIATE_TEST_SUITE_P(Values, WineRegistryQueryTest,
                         testing::Combine(testing::ValuesIn(kQueryCases),
                                          testing::Values(LineEnds::Lf, LineEnds::CrLf)),
                         [](const testing::TestParamInfo<std::tuple<QueryCase, LineEnds>>& info) {
                             // GoogleTest requires unique names within a suite, so the second run
                             // of a case gets a suffix.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == LineEnds::CrLf ? "WithCrlf" : "");
                         });

class WineRegistryTest : public testing::Test {
protected:
    // Returns the game's folder as the given view sees it. The two texts in parentheses keep a key
    // that did not open apart from a value that could not be read, and no real path looks like
    // them.
    std::string Installed(unsigned long access) {
        Registry::Key key = 0;
        if (registry.OpenKey(RegistryRoot::LocalMachine, kGame, access, key) != 0) return "(not opened)";
        std::string text;
        unsigned long size = 256;
        const long status = ReadRegistryString(registry, key, "Installed Path", text, size);
        registry.CloseKey(key);
        return status == 0 ? text : "(not read)";
    }

    // Declared before registry, which is built from its root and has to be destroyed before the
    // folder is removed.
    TempDir dir;
    WineRegistry registry{dir.Root()};
};

// The game's key exists only below Wow6432Node here, so the lookup has to reach it through the
// 32-bit view. The results are still Windows paths, and the backslash at the end of the stored
// folder is not doubled when Data is joined to it.
TEST_F(WineRegistryTest, TheFolderLookupFindsTheGameAndTheDocumentsInIt) {
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kWow64GameKey, "C:\\Games\\Oblivion\\");
    FolderLookup folders(registry);
    std::string text;
    ASSERT_EQ(folders.GetMasterFilePath(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, "C:\\Games\\Oblivion\\Data\\Oblivion.esm");
    ASSERT_EQ(folders.GetPluginFolder(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, "C:\\Games\\Oblivion\\Data");
    ASSERT_EQ(folders.GetSaveFolder(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, "C:\\users\\me\\Documents\\My Games\\Oblivion\\Saves");
}

// With win32 as the architecture there is no Wow6432Node, so both view flags have to lead to the
// plain key. Redirecting as in a 64-bit prefix would miss the game.
TEST_F(WineRegistryTest, A32BitPrefixHasOneView) {
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kPlainGameKey, "C:\\Oblivion\\", "win32");
    EXPECT_EQ(Installed(kRead32), "C:\\Oblivion\\");
    EXPECT_EQ(Installed(kRead64), "C:\\Oblivion\\");
}

// The architecture line ends in CR LF here. If the CR stayed part of the value, it would not equal
// win32 and the 32-bit view would be redirected.
TEST_F(WineRegistryTest, A32BitPrefixWithCrlfLineEndsHasOneView) {
    FakeLinuxHome::Write(
        dir.Path("system.reg"),
        WithCrlf(FakeLinuxHome::WineRegistryText({{kPlainGameKey, {{"Installed Path", "C:\\Oblivion\\"}}}}, "win32")));
    EXPECT_EQ(Installed(kRead32), "C:\\Oblivion\\");
    EXPECT_EQ(Installed(kRead64), "C:\\Oblivion\\");
}

// The 32-bit view does not fall back to the plain key when Wow6432Node lacks it. A caller that
// wants either one has to ask for both views.
TEST_F(WineRegistryTest, The32BitViewOfA64BitPrefixMissesThePlainKey) {
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kPlainGameKey, "C:\\Oblivion\\");
    EXPECT_EQ(Installed(kRead32), "(not opened)");
    EXPECT_EQ(Installed(kRead64), "C:\\Oblivion\\");
}

// Both reads use the same registry object, so keys kept from the first open would show up as the
// old path.
TEST_F(WineRegistryTest, ReadsTheFileAfreshAtEveryOpen) {
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kWow64GameKey, "C:\\Old\\");
    ASSERT_EQ(Installed(kRead32), "C:\\Old\\");
    FakeLinuxHome::Write(dir.Path("system.reg"),
                         FakeLinuxHome::WineRegistryText({{kWow64GameKey, {{"Installed Path", "C:\\New\\"}}}}));
    EXPECT_EQ(Installed(kRead32), "C:\\New\\");
}

// A failed read must not leave the keys of an earlier one in use, and must not stop later opens
// either: once a good file is back in place, the same object reads it again.
TEST_F(WineRegistryTest, OpensNothingOnceTheFileIsBrokenOrGone) {
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kWow64GameKey, "C:\\Old\\");
    ASSERT_EQ(Installed(kRead32), "C:\\Old\\");
    FakeLinuxHome::Write(dir.Path("system.reg"), "REGEDIT4\n");
    EXPECT_EQ(Installed(kRead32), "(not opened)");
    FakeLinuxHome::MakeWinePrefix(dir.Path("other"), kWow64GameKey, "C:\\Old\\");
    // On POSIX a rename replaces the broken file that is already there.
    std::filesystem::rename(dir.Path("other/system.reg"), dir.Path("system.reg"));
    EXPECT_EQ(Installed(kRead32), "C:\\Old\\");
    std::filesystem::remove(dir.Path("system.reg"));
    EXPECT_EQ(Installed(kRead32), "(not opened)");
}

// The path has 3 + 300 + 1 = 304 characters, so with its terminating zero it needs 305 bytes and
// does not fit into 256. The query puts the size needed into size, from which a caller can choose
// a larger buffer.
TEST_F(WineRegistryTest, AValueLongerThanTheBufferReportsItsSize) {
    const std::string longPath = "C:\\" + std::string(300, 'o') + "\\";
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kWow64GameKey, longPath);
    Registry::Key key = 0;
    ASSERT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, kGame, kRead32, key), 0);
    std::string data;
    unsigned long size = 256;
    unsigned long type = 0;
    EXPECT_EQ(registry.QueryValue(key, "Installed Path", type, data, size), kMoreData);
    EXPECT_EQ(size, longPath.size() + 1);
    registry.CloseKey(key);
    // The helper also offers 256 bytes, so ReadRegistryString passes the failure on and does not
    // return a shortened path.
    EXPECT_EQ(Installed(kRead32), "(not read)");
}

TEST_F(WineRegistryTest, OpensNothingWithoutAWineRegistryFile) {
    EXPECT_EQ(Installed(kRead32), "(not opened)");
    // The first check ran without any file. These texts lack the first line that Wine writes,
    // among them an empty file, exports in the formats of regedit, and one with a zero byte, for
    // which the length is given.
    for (const std::string& text :
         {std::string(), std::string("REGEDIT4\n[Software]\n"), std::string("Windows Registry Editor Version 5.00\n"),
          std::string("\0\xff garbage", 10)}) {
        FakeLinuxHome::Write(dir.Path("system.reg"), text);
        EXPECT_EQ(Installed(kRead), "(not opened)") << text;
    }
    // A folder in place of the file reports the same status as a missing key, not an error of its
    // own.
    FakeLinuxHome::MakeFolder(dir.Path("user.reg"));
    Registry::Key key = 0;
    EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, "Software", kRead, key), kFileNotFound);
}

TEST_F(WineRegistryTest, TheUsersKeysComeFromUserReg) {
    FakeLinuxHome::MakeWinePrefix(dir.Root(), kWow64GameKey, "C:\\Oblivion\\");
    Registry::Key key = 0;
    // The user's Software key has no 32-bit view to be redirected to.
    ASSERT_EQ(registry.OpenKey(RegistryRoot::CurrentUser,
                               "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", kRead32, key),
              0);
    std::string text;
    unsigned long size = 256;
    EXPECT_EQ(ReadRegistryString(registry, key, "AppData", text, size), 0);
    registry.CloseKey(key);
    EXPECT_EQ(text, "C:\\users\\me\\AppData\\Roaming");
    // The game's key is in system.reg, so it must not be found under the user's root.
    EXPECT_NE(registry.OpenKey(RegistryRoot::CurrentUser, kWow64GameKey, kRead, key), 0);
}

// The text of a key path of count names "k", as Wine escapes its backslashes.
std::string DeepKey(std::size_t count) {
    std::string path = "k";
    // Starts at 1 because the first name is already there. The result is 3 * count - 2 bytes long:
    // 29998 for 10000 names.
    for (std::size_t i = 1; i < count; ++i) path += "\\\\k";
    return path;
}

// Storing every parent under its full path would take 1 + 3 + 5 and so on, which for 10000 names
// comes to 100 million bytes from a file of about 30000. The parser therefore has to hold only the
// keys that have a line, and the parents must be recognized when a key is opened.
TEST(WineRegistryFileTest, HoldsEachKeyOnceHoweverDeep) {
    const std::string text = "WINE REGISTRY Version 2\n[" + DeepKey(10000) + "] 1\n\"Deep\"=\"yes\"\n";
    WineRegistryFile file;
    ASSERT_TRUE(ParseWineRegistryFile(text, file));
    std::size_t held = 0;
    for (const auto& [path, values] : file.keys) held += path.size();
    EXPECT_LE(held, text.size()) << "in " << file.keys.size() << " keys";

    // Its parents open all the same, as keys without values of their own.
    TempDir dir;
    FakeLinuxHome::Write(dir.Path("system.reg"), text);
    WineRegistry registry(dir.Root());
    std::string deep = "k";
    for (int i = 1; i < 10000; ++i) deep += "\\k";
    // The whole path has 19999 characters. Its first 9999 end exactly on a name and make the
    // parent 5000 names deep. "Deep" belongs to the whole path only, so the parents open but
    // answer that the value is not there.
    for (const std::string& subkey : {deep, deep.substr(0, 9999), std::string("k")}) {
        Registry::Key key = 0;
        ASSERT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, subkey, kRead, key), 0) << subkey.size();
        std::string data;
        unsigned long size = 256;
        unsigned long type = 0;
        EXPECT_EQ(registry.QueryValue(key, "Deep", type, data, size), subkey == deep ? 0 : kFileNotFound);
        registry.CloseKey(key);
    }
    Registry::Key key = 0;
    // Parents are matched by whole names: kk is not the name k, although it starts with it. The
    // next line goes one name deeper than the file does, and that is no key either.
    EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, "k\\kk", kRead, key), kFileNotFound);
    EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, deep + "\\k", kRead, key), kFileNotFound);
}

// The oversized key line stands before the game's key, so the parser has to get past it and go on
// reading. Work that grew with the square of the depth would show here as a test that hardly ends.
TEST(WineRegistryFileTest, FindsTheGameAfterAKeyLineOf10MB) {
    TempDir dir;
    const std::string deep = "[" + DeepKey(3333333) + "] 1\n\"Deep\"=\"yes\"\n";
    // DeepKey(3333333) gives 9999997 bytes, and the brackets and the value line carry the text
    // just over 10 million.
    ASSERT_GE(deep.size(), 10000000u);
    // The header is written in front of the deep key, so substr(24) drops the 23 characters of
    // "WINE REGISTRY Version 2" and its newline from the second text.
    FakeLinuxHome::Write(
        dir.Path("system.reg"),
        "WINE REGISTRY Version 2\n" + deep +
            FakeLinuxHome::WineRegistryText({{kPlainGameKey, {{"Installed Path", "C:\\Oblivion\\"}}}}).substr(24));
    WineRegistry registry(dir.Root());
    FolderLookup folders(registry);
    std::string path;
    ASSERT_EQ(folders.GetMasterFilePath(path), RegistryLookupResult::Found);
    EXPECT_EQ(path, "C:\\Oblivion\\Data\\Oblivion.esm");
}

// A registry file whose key line "[Software\\Long...] 1" is length bytes long,
// line end not counted, with a value under it, between two keys of the game.
std::string WithKeyLineOf(std::size_t length, const std::string& lineEnd) {
    const std::string start = "[Software\\\\Long";
    const std::string end = "] 1";
    // The start has 15 bytes and the end 3, so length - 18 letters fill the line. A length below
    // 18 would wrap around.
    const std::string line = start + std::string(length - start.size() - end.size(), 'g') + end;
    return "WINE REGISTRY Version 2" + lineEnd + "#arch=win32" + lineEnd + "[Software\\\\Before] 1" + lineEnd +
           "\"Before\"=\"yes\"" + lineEnd + line + lineEnd + "\"Under\"=\"yes\"" + lineEnd + "[Software\\\\After] 1" +
           lineEnd + "\"After\"=\"yes\"" + lineEnd;
}

// The length is that of the key line without its line end, and read says whether the key must
// exist afterwards.
struct LongLineCase {
    const char* name;
    std::size_t length;
    const char* lineEnd;
    bool read;
};

void PrintTo(const LongLineCase& c, std::ostream* out) { *out << c.name; }

class WineRegistryLongLineTest : public testing::TestWithParam<LongLineCase> {
protected:
    // The value's data, or "(not read)".
    std::string Value(const std::string& subkey, const std::string& name) {
        // The data comes back as stored, with its terminating zero, which is why the test compares
        // it with Z("yes").
        Registry::Key key = 0;
        if (registry.OpenKey(RegistryRoot::LocalMachine, subkey, kRead, key) != 0) return "(not opened)";
        std::string data;
        unsigned long size = 256;
        unsigned long type = 0;
        const long status = registry.QueryValue(key, name, type, data, size);
        registry.CloseKey(key);
        return status == 0 ? data : "(not read)";
    }

    TempDir dir;
    WineRegistry registry{dir.Root()};
};

TEST_P(WineRegistryLongLineTest, ReadsLinesOfUpTo1MiB) {
    const LongLineCase& c = GetParam();
    FakeLinuxHome::Write(dir.Path("system.reg"), WithKeyLineOf(c.length, c.lineEnd));
    // The key's name has as many letters g as the file's line, where 18 bytes go to the brackets,
    // the fixed names and the number. The file doubles the backslash, but the path asked for has a
    // single one.
    const std::string longKey = "Software\\Long" + std::string(c.length - 18, 'g');
    EXPECT_EQ(Value(longKey, "Under"), c.read ? Z("yes") : "(not opened)");
    // The values under a key line left out belong to no other key.
    EXPECT_EQ(Value("Software\\Before", "Before"), Z("yes"));
    EXPECT_EQ(Value("Software\\Before", "Under"), "(not read)");
    // Reading goes on after a key line that was left out, so the next key is found with its value.
    EXPECT_EQ(Value("Software\\After", "After"), Z("yes"));
}

// The limit is 1048576 bytes and includes a line of exactly that length. In the CR LF case the CR
// comes on top of it, so it must not count towards the limit. One byte more and the key is gone.
INSTANTIATE_TEST_SUITE_P(Lines, WineRegistryLongLineTest,
                         testing::Values(LongLineCase{"Of1MiB", 1u << 20, "\n", true},
                                         LongLineCase{"Of1MiBBeforeCrLf", 1u << 20, "\r\n", true},
                                         LongLineCase{"OneByteLonger", (1u << 20) + 1, "\n", false},
                                         LongLineCase{"Of10MB", 10000000, "\n", false}),
                         [](const testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

// The limit holds for value lines as well: with its name and quotes the line has 1048585 bytes.
// Only that line is lost, while the parse succeeds and the key keeps the value after it.
TEST(WineRegistryFileTest, ALineLongerThan1MiBIsNoValue) {
    const std::string text = "WINE REGISTRY Version 2\n[Software\\\\Game] 1\n\"Long\"=\"" + std::string(1u << 20, 'x') +
                             "\"\n\"Short\"=\"yes\"\n";
    WineRegistryFile file;
    ASSERT_TRUE(ParseWineRegistryFile(text, file));
    // The parsed file holds the names of keys and values in lower case, which is how lookups in
    // any case can work. A direct search therefore has to use lower case too.
    const auto key = file.keys.find("software\\game");
    ASSERT_NE(key, file.keys.end());
    EXPECT_EQ(key->second.count("long"), 0u);
    EXPECT_EQ(key->second.count("short"), 1u);
}

}  // namespace

}  // namespace kestrova
