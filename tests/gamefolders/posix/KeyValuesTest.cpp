/*
 * Checks ParseKeyValues, which turns the text of a Steam-style key and value file into a tree of
 * KeyValues entries, and the tree's Find. Well-formed texts are parsed and the tree is flattened
 * by Outline into one line, so that a whole structure is compared as a string. Malformed texts
 * need just a false result, and what they leave in the root is not checked. A last test covers
 * Find on keys that differ in case, repeat or are absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "gamefolders/KeyValues.h"

namespace kestrova {

namespace {

// The tree in one line: key=value for a value, key{...} for a block.
std::string Outline(const KeyValues& block) {
    // Works by recursion and leaves out the key of the block it is given, so the nameless root
    // prints just its entries. A value ends in a semicolon and a block in its brace: a block a
    // holding b with value 1 gives a{b=1;}.
    std::string text;
    for (const KeyValues& entry : block.children) {
        text += entry.key;
        text += entry.isBlock ? "{" + Outline(entry) + "}" : "=" + entry.value + ";";
    }
    return text;
}

struct ParseCase {
    const char* name;
    std::string text;
    std::string outline;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class KeyValuesTest : public testing::TestWithParam<ParseCase> {};

TEST_P(KeyValuesTest, ReadsTheTree) {
    KeyValues root;
    ASSERT_TRUE(ParseKeyValues(GetParam().text, root));
    EXPECT_EQ(Outline(root), GetParam().outline);
}

// An unknown escape such as \G keeps its backslash, so a path typed by hand survives. A bracketed
// condition is skipped without being judged: the entries marked $LINUX and $WIN32 both stay in the
// tree. An empty text is valid and gives an empty root.
INSTANTIATE_TEST_SUITE_P(
    Texts, KeyValuesTest,
    testing::Values(
        ParseCase{"NestedBlocks", "\"a\"\n{\n\t\"b\"\t\t\"1\"\n\t\"c\"\n\t{\n\t\t\"d\" \"\"\n\t}\n}\n",
                  "a{b=1;c{d=;}}"},
        ParseCase{"Escapes", R"("p" "C:\\Program Files (x86)\\Steam" "q" "say \"hi\"\n\tthere")",
                  "p=C:\\Program Files (x86)\\Steam;q=say \"hi\"\n\tthere;"},
        ParseCase{"SingleBackslashTypedByHand", R"("p" "D:\Games")", "p=D:\\Games;"},
        ParseCase{"BareTokens", "root { path /media/card apps { 22330 1 } }", "root{path=/media/card;apps{22330=1;}}"},
        ParseCase{"Comments", "// Steam's list\n\"a\" // the block\n{ \"b\" \"1\" // one\n}", "a{b=1;}"},
        ParseCase{"Conditions", "\"a\" [$LINUX] { \"b\" \"1\" [$WIN32] \"c\" \"2\" }", "a{b=1;c=2;}"},
        ParseCase{"CarriageReturns", "\"a\"\r\n{\r\n\"b\"\t\"1\"\r\n}\r\n", "a{b=1;}"},
        ParseCase{"UnicodeInQuotes", "\"path\" \"/media/D\xC3\xA9j\xC3\xA0\"", "path=/media/D\xC3\xA9j\xC3\xA0;"},
        ParseCase{"Empty", "", ""}, ParseCase{"TwoTopLevelEntries", "\"a\" \"1\" \"b\" { }", "a=1;b{}"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::string text;
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class KeyValuesMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(KeyValuesMalformedTest, RefusesTheText) {
    KeyValues root;
    EXPECT_FALSE(ParseKeyValues(GetParam().text, root));
}

// The binary text begins with a zero byte, so its length of 5 is given, or the string would end up
// empty. The 10000 braces must be refused without exhausting the stack.
INSTANTIATE_TEST_SUITE_P(Texts, KeyValuesMalformedTest,
                         testing::Values(MalformedCase{"StringLeftOpen", "\"a\" \"C:\\\\Steam"},
                                         MalformedCase{"BlockLeftOpen", "\"a\" { \"b\" \"1\""},
                                         MalformedCase{"BlockClosedTwice", "\"a\" { } }"},
                                         MalformedCase{"KeyWithoutValue", "\"a\" { \"b\" }"},
                                         MalformedCase{"KeyAtTheEnd", "\"a\" \"1\" \"b\""},
                                         MalformedCase{"BlockWithoutKey", "{ \"a\" \"1\" }"},
                                         MalformedCase{"ConditionLeftOpen", "\"a\" [$WIN32 \"1\""},
                                         MalformedCase{"EscapeAtTheEnd", "\"a\" \"1\\"},
                                         MalformedCase{"Binary", std::string("\0\x01\x02\"\x7f", 5)},
                                         MalformedCase{"NestedTooDeep", std::string(10000, '{')},
                                         MalformedCase{"KeysNestedTooDeep",
                                                       [] {
                                                           std::string text;
                                                           // Every block has a key and every brace is closed,
                                                           // so the depth of 100 is the one reason left to
                                                           // refuse this text.
                                                           for (int i = 0; i < 100; ++i) text += "k {";
                                                           for (int i = 0; i < 100; ++i) text += "}";
                                                           return text;
                                                       }()}),
                         [](const testing::TestParamInfo<MalformedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(KeyValuesFindTest, FindsTheFirstEntryInAnyCase) {
    KeyValues root;
    ASSERT_TRUE(ParseKeyValues("\"LibraryFolders\" { \"Path\" \"1\" \"path\" \"2\" }", root));
    const KeyValues* list = root.Find("libraryfolders");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Find("PATH"), nullptr);
    // "Path" and "path" both match, and the entry that comes first in the text wins, hence 1 and
    // not 2.
    EXPECT_EQ(list->Find("PATH")->value, "1");
    // A missing key gives null, so callers must check the result before they use it.
    EXPECT_EQ(list->Find("apps"), nullptr);
}

}  // namespace

}  // namespace kestrova
