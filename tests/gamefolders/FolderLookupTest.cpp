#include <gtest/gtest.h>

#include <string>

#include "gamefolders/FolderLookup.h"
#include "tests/gamefolders/fakes/FakeRegistry.h"

namespace kestrova {

namespace {

const std::string kKey = "Software\\Test";

struct ReadCase {
    const char* name;
    bool present;
    unsigned long type;
    std::string data;
    long result;
    unsigned long size;  // after the call
    std::string text;    // with success: the buffer up to its first zero
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadRegistryStringTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRegistryStringTest, ReadsStringValuesOnly) {
    const ReadCase& c = GetParam();
    FakeRegistry registry;
    registry.AddKey(RegistryRoot::CurrentUser, kKey);
    if (c.present) registry.SetRaw(RegistryRoot::CurrentUser, kKey, "Value", c.type, c.data);
    Registry::Key key = 0;
    ASSERT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, kKey, kKeyRead, key), 0);

    std::string text = "untouched";
    unsigned long size = 256;
    EXPECT_EQ(ReadRegistryString(registry, key, "Value", text, size), c.result);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(text, c.result == 0 ? c.text : "untouched");
}

const std::string k255(255, 'a');
const std::string k256(256, 'a');

// count times the character.
std::string Repeated(const std::string& character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}

// Two bytes of UTF-8 and three, one UTF-16 unit each; four bytes, two units.
const std::string kCyrillic255 = Repeated("\u0416", 255);
const std::string kJapanese256 = Repeated("\u3086", 256);
const std::string kBeyondThePlane255 = Repeated("\U0001F600", 127) + "a";

INSTANTIATE_TEST_SUITE_P(
    Values, ReadRegistryStringTest,
    testing::Values(
        ReadCase{"Text", true, kRegistryStringType, std::string("C:\\Games\\\0", 10), 0, 10, "C:\\Games\\"},
        ReadCase{"Text255", true, kRegistryStringType, k255 + '\0', 0, 256, k255},
        ReadCase{"Text256", true, kRegistryStringType, k256 + '\0', kRegistryMoreData, 0, ""},
        ReadCase{"Text256WithoutZero", true, kRegistryStringType, k256, kRegistryInvalidData, 0, ""},
        ReadCase{"Cyrillic255", true, kRegistryStringType, kCyrillic255 + '\0', 0, 256, kCyrillic255},
        ReadCase{"Japanese256", true, kRegistryExpandStringType, kJapanese256 + '\0', kRegistryMoreData, 0, ""},
        ReadCase{"BeyondThePlane255", true, kRegistryStringType, kBeyondThePlane255 + '\0', 0, 256, kBeyondThePlane255},
        ReadCase{"BeyondThePlane256", true, kRegistryStringType, kBeyondThePlane255 + "a" + '\0', kRegistryMoreData, 0,
                 ""},
        ReadCase{"WithoutZero", true, kRegistryStringType, "abc", kRegistryInvalidData, 0, ""},
        ReadCase{"Empty", true, kRegistryStringType, "", 0, 0, ""},
        ReadCase{"ZeroInside", true, kRegistryStringType, std::string("C:\\A\0B\0", 7), 0, 7, "C:\\A"},
        ReadCase{"ExpandUnexpanded", true, kRegistryExpandStringType, std::string("%HOME%\\x\0", 9), 0, 9,
                 "%HOME%\\x"},
        ReadCase{"Number", true, kRegistryDwordType, std::string("\1\0\0\0", 4), kRegistryInvalidData, 0, ""},
        ReadCase{"RawBytes", true, kRegistryBinaryType, std::string("ab\0", 3), kRegistryInvalidData, 0, ""},
        ReadCase{"Missing", false, 0, "", kRegistryFileNotFound, 0, ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

using Lookup = RegistryLookupResult (FolderLookup::*)(std::string&);

struct LookupCase {
    const char* name;
    Lookup lookup;
    RegistryRoot root;
    const char* subkey;
    const char* valueName;
    std::string value;
    std::string expected;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class FolderLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FolderLookupTest, AppendsTheSuffixToTheValue) {
    const LookupCase& c = GetParam();
    FakeRegistry registry;
    registry.SetString(c.root, c.subkey, c.valueName, c.value);
    FolderLookup folders(registry);
    std::string text;
    EXPECT_EQ((folders.*c.lookup)(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(registry.openKeys, 0);
}

const auto kMaster = &FolderLookup::GetMasterFilePath;
const auto kPlugins = &FolderLookup::GetPluginFolder;
const auto kSaves = &FolderLookup::GetSaveFolder;
const auto kHklm = RegistryRoot::LocalMachine;
const auto kHkcu = RegistryRoot::CurrentUser;

INSTANTIATE_TEST_SUITE_P(
    Values, FolderLookupTest,
    testing::Values(
        LookupCase{"MasterFile", kMaster, kHklm, kGameKeyName, "Installed Path", "C:\\Oblivion\\",
                   "C:\\Oblivion\\Data\\Oblivion.esm"},
        LookupCase{"MasterFileWithoutBackslash", kMaster, kHklm, kGameKeyName, "Installed Path", "C:\\Oblivion",
                   "C:\\OblivionData\\Oblivion.esm"},
        LookupCase{"MasterFileEmpty", kMaster, kHklm, kGameKeyName, "Installed Path", "", "Data\\Oblivion.esm"},
        LookupCase{"PluginFolder", kPlugins, kHklm, kGameKeyName, "Installed Path", "C:\\Oblivion\\",
                   "C:\\Oblivion\\Data"},
        LookupCase{"PluginFolderEmpty", kPlugins, kHklm, kGameKeyName, "Installed Path", "", "Data"},
        LookupCase{"PluginFolder255", kPlugins, kHklm, kGameKeyName, "Installed Path", std::string(255, 'p'),
                   std::string(255, 'p') + "Data"},
        LookupCase{"SaveFolder", kSaves, kHkcu, kShellFoldersKeyName, "Personal", "C:\\Users\\Me\\Documents",
                   "C:\\Users\\Me\\Documents\\My Games\\Oblivion\\Saves"},
        LookupCase{"SaveFolderEmpty", kSaves, kHkcu, kShellFoldersKeyName, "Personal", "",
                   "\\My Games\\Oblivion\\Saves"},
        LookupCase{"SaveFolderInCyrillic", kSaves, kHkcu, kShellFoldersKeyName, "Personal",
                   "C:\\Users\\\u042e\u043b\u0438\u044f\\Documents",
                   "C:\\Users\\\u042e\u043b\u0438\u044f\\Documents\\My Games\\Oblivion\\Saves"},
        LookupCase{"MasterFileCyrillic255", kMaster, kHklm, kGameKeyName, "Installed Path", kCyrillic255,
                   kCyrillic255 + "Data\\Oblivion.esm"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(FolderLookupFailureTest, MissingKeyOrUnreadableValue) {
    for (Lookup lookup : {kMaster, kPlugins, kSaves}) {
        FakeRegistry registry;
        FolderLookup folders(registry);
        std::string text = "unchanged";
        EXPECT_EQ((folders.*lookup)(text), RegistryLookupResult::KeyNotOpened);

        registry.AddKey(kHklm, kGameKeyName);
        registry.AddKey(kHkcu, kShellFoldersKeyName);
        EXPECT_EQ((folders.*lookup)(text), RegistryLookupResult::ValueNotRead);

        for (const std::string& value : {std::string(256, 'p'), kJapanese256}) {
            registry.SetString(kHklm, kGameKeyName, "Installed Path", value);
            registry.SetString(kHkcu, kShellFoldersKeyName, "Personal", value);
            EXPECT_EQ((folders.*lookup)(text), RegistryLookupResult::ValueNotRead);
        }

        registry.SetRaw(kHklm, kGameKeyName, "Installed Path", kRegistryDwordType, std::string("\1\0\0\0", 4));
        registry.SetRaw(kHkcu, kShellFoldersKeyName, "Personal", kRegistryDwordType, std::string("\1\0\0\0", 4));
        EXPECT_EQ((folders.*lookup)(text), RegistryLookupResult::ValueNotRead);

        EXPECT_EQ(text, "unchanged");
        EXPECT_EQ(registry.openKeys, 0) << "a key was left open";
    }
}

// The game's 32-bit installer writes to the 32-bit view; only reading is needed.
TEST(FolderLookupAccessTest, OpensKeysForReadingOnly) {
    FakeRegistry registry;
    registry.SetInstalledPath("C:\\Oblivion\\");
    registry.SetDocuments("C:\\Docs");
    registry.AddKey(kHklm, kGameKeyName).refusedAccess = kKeyWriteRights;
    registry.AddKey(kHkcu, kShellFoldersKeyName).refusedAccess = kKeyWriteRights;
    FolderLookup folders(registry);
    std::string text;
    EXPECT_EQ(folders.GetMasterFilePath(text), RegistryLookupResult::Found);
    EXPECT_EQ(folders.GetPluginFolder(text), RegistryLookupResult::Found);
    EXPECT_EQ(folders.GetSaveFolder(text), RegistryLookupResult::Found);

    ASSERT_EQ(registry.opened.size(), 3u);
    EXPECT_EQ(registry.opened[0].access, kKeyRead | kKeyWow64View32);
    EXPECT_EQ(registry.opened[1].access, kKeyRead | kKeyWow64View32);
    EXPECT_EQ(registry.opened[2].access, kKeyRead);
}

// Which views hold the game's key, and what each holds: "Installed Path", or
// nothing for a key without the value.
struct ViewCase {
    const char* name;
    const char* in32;  // nullptr: no key in that view
    const char* in64;
    RegistryLookupResult result;
    std::string masterFile;  // with Found
    int opens;               // keys asked for
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

class GameKeyViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(GameKeyViewTest, ReadsThe64BitViewOnlyWhenThe32BitViewHasNoKey) {
    const ViewCase& c = GetParam();
    FakeRegistry registry;
    const auto add = [&](const char* value, RegistryView view) {
        if (value && *value) registry.SetInstalledPath(value, view);
        if (value && !*value) registry.AddKey(kHklm, kGameKeyName, view);
    };
    add(c.in32, RegistryView::Bits32);
    add(c.in64, RegistryView::Bits64);
    FolderLookup folders(registry);
    std::string path = "unchanged";
    EXPECT_EQ(folders.GetMasterFilePath(path), c.result);
    EXPECT_EQ(path, c.result == RegistryLookupResult::Found ? c.masterFile : "unchanged");
    EXPECT_EQ(registry.openKeys, 0) << "a key was left open";

    ASSERT_EQ(registry.opened.size(), static_cast<std::size_t>(c.opens));
    EXPECT_EQ(registry.opened[0].access, kKeyRead | kKeyWow64View32);
    if (c.opens == 2) {
        EXPECT_EQ(registry.opened[1].access, kKeyRead | kKeyWow64View64);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, GameKeyViewTest,
    testing::Values(
        ViewCase{"In32BitView", "C:\\Games\\", nullptr, RegistryLookupResult::Found, "C:\\Games\\Data\\Oblivion.esm", 1},
        ViewCase{"In64BitViewAlone", nullptr, "D:\\Games\\", RegistryLookupResult::Found,
                 "D:\\Games\\Data\\Oblivion.esm", 2},
        ViewCase{"InBothViews", "C:\\Games\\", "D:\\Games\\", RegistryLookupResult::Found,
                 "C:\\Games\\Data\\Oblivion.esm", 1},
        ViewCase{"In32BitViewWithoutValue", "", "D:\\Games\\", RegistryLookupResult::ValueNotRead, "", 1},
        ViewCase{"In64BitViewWithoutValue", nullptr, "", RegistryLookupResult::ValueNotRead, "", 2},
        ViewCase{"InNeither", nullptr, nullptr, RegistryLookupResult::KeyNotOpened, "", 2}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(PluginFolderViewTest, ComesFromThe64BitViewAsWell) {
    FakeRegistry registry;
    registry.SetInstalledPath("D:\\Games\\", RegistryView::Bits64);
    FolderLookup folders(registry);
    std::string folder;
    EXPECT_EQ(folders.GetPluginFolder(folder), RegistryLookupResult::Found);
    EXPECT_EQ(folder, "D:\\Games\\Data");
}

// The user's folders are not split into views: one open is enough.
TEST(SaveFolderViewTest, IsLookedUpInOneViewOnly) {
    FakeRegistry registry;
    FolderLookup folders(registry);
    std::string folder;
    EXPECT_EQ(folders.GetSaveFolder(folder), RegistryLookupResult::KeyNotOpened);
    ASSERT_EQ(registry.opened.size(), 1u);
    EXPECT_EQ(registry.opened[0].access, kKeyRead);
}

TEST(FolderLookupAccessTest, ReadsTheRegistryAfreshAtEveryUse) {
    FakeRegistry registry;
    registry.SetDocuments("C:\\Old");
    FolderLookup folders(registry);
    std::string text;
    ASSERT_EQ(folders.GetSaveFolder(text), RegistryLookupResult::Found);
    registry.SetDocuments("D:\\New");
    ASSERT_EQ(folders.GetSaveFolder(text), RegistryLookupResult::Found);
    EXPECT_EQ(text, "D:\\New\\My Games\\Oblivion\\Saves");
}

}  // namespace

}  // namespace kestrova
