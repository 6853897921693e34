// The registry calls and the folder lookup against the system's registry, with
// keys the tests write themselves (in the test run's own Wine prefix).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/win32/Utf16.h"
#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"

namespace kestrova {

namespace {

const char kTestKey[] = "Software\\KestrovaTest";
const char kGameKey[] = "SOFTWARE\\Bethesda Softworks\\Oblivion";
const char kGameVendorKey[] = "SOFTWARE\\Bethesda Softworks";

void WriteValue(HKEY root, const char* subkey, REGSAM view, const char* name, DWORD type,
                const std::vector<unsigned char>& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

std::vector<unsigned char> Text(const std::string& text) {
    std::vector<unsigned char> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

void DeleteGameKeys() {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kGameKey, view, 0);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kGameVendorKey, view, 0);
    }
}

struct ValueCase {
    const char* name;
    DWORD type;
    std::vector<unsigned char> data;
    long status;
    std::string text;  // with status 0
};

class RegistryValueTest : public ::testing::TestWithParam<ValueCase> {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        WriteValue(HKEY_CURRENT_USER, kTestKey, 0, GetParam().name, GetParam().type, GetParam().data);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }

    WindowsRegistry registry;
};

TEST_P(RegistryValueTest, ReadsStringValuesIntoTheLookupsBuffer) {
    Registry::Key key = 0;
    ASSERT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, kTestKey, kKeyRead, key), 0);
    std::string text;
    unsigned long size = 256;
    const long status = ReadRegistryString(registry, key, GetParam().name, text, size);
    registry.CloseKey(key);

    EXPECT_EQ(status, GetParam().status);
    if (GetParam().status == 0) {
        EXPECT_EQ(text, GetParam().text);
        EXPECT_EQ(size, GetParam().data.size());
    } else {
        EXPECT_EQ(size, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegistryValueTest,
    ::testing::Values(ValueCase{"Exactly255", REG_SZ, Text(std::string(255, 'a')), 0, std::string(255, 'a')},
                      ValueCase{"Of256", REG_SZ, Text(std::string(256, 'b')), ERROR_MORE_DATA, ""},
                      ValueCase{"Number", REG_DWORD, {1, 0, 0, 0}, kRegistryInvalidData, ""},
                      ValueCase{"Expandable", REG_EXPAND_SZ, Text("%SystemRoot%\\Games"), 0, "%SystemRoot%\\Games"},
                      ValueCase{"ZeroInside", REG_SZ, {'C', ':', 0, 'x', 0}, 0, "C:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Values written through the wide-character calls, as the system keeps them.
struct WideValueCase {
    const char* name;
    DWORD type;
    std::vector<unsigned char> data;  // UTF-16, little-endian
    long status;
    std::string text;        // with status 0
    unsigned long size = 0;  // with status 0: characters, the terminating zero included
};

std::vector<unsigned char> WideText(const std::wstring& text) {
    std::vector<unsigned char> data;
    for (wchar_t unit : text + L'\0') {
        data.push_back(static_cast<unsigned char>(unit & 0xFF));
        data.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return data;
}

class WideRegistryValueTest : public ::testing::TestWithParam<WideValueCase> {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        std::wstring name;
        ASSERT_TRUE(ToUtf16(GetParam().name, name));
        const std::vector<unsigned char>& data = GetParam().data;
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, GetParam().type, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }

    WindowsRegistry registry;
};

TEST_P(WideRegistryValueTest, ReadsTextsOfAnyScriptCountingTheirCharacters) {
    Registry::Key key = 0;
    ASSERT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, kTestKey, kKeyRead, key), 0);
    std::string text = "untouched";
    unsigned long size = 256;
    const long status = ReadRegistryString(registry, key, GetParam().name, text, size);
    registry.CloseKey(key);

    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(text, GetParam().status == 0 ? GetParam().text : "untouched");
    EXPECT_EQ(size, GetParam().status == 0 ? GetParam().size : 0u);
}

std::string Repeated(const std::string& character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, WideRegistryValueTest,
    ::testing::Values(
        WideValueCase{"Cyrillic255", REG_SZ, WideText(std::wstring(255, L'\u0416')), 0, Repeated("\u0416", 255), 256},
        WideValueCase{"Japanese256", REG_EXPAND_SZ, WideText(std::wstring(256, L'\u3086')), ERROR_MORE_DATA, ""},
        WideValueCase{"FolderInCyrillic", REG_SZ, WideText(L"C:\\users\\\u042e\u043b\u0438\u044f"), 0,
                      "C:\\users\\\u042e\u043b\u0438\u044f", 14},
        WideValueCase{"FolderInJapanese", REG_EXPAND_SZ, WideText(L"%HOMEDRIVE%\\users\\\u3086\u304d"), 0,
                      "%HOMEDRIVE%\\users\\\u3086\u304d", 21},
        WideValueCase{"LoneSurrogate", REG_SZ, WideText(L"C:\\\xD800"), kRegistryInvalidData, ""},
        WideValueCase{"OddByteCount", REG_SZ, {'a', 0, 0}, kRegistryInvalidData, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryQueryTest, GivesTextsInUtf8AndOtherDataAsStoredCountingEachInItsUnits) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    WriteValue(HKEY_CURRENT_USER, kTestKey, 0, "Number", REG_DWORD, {0x2A, 0, 0, 0});
    WriteValue(HKEY_CURRENT_USER, kTestKey, 0, "Bytes", REG_BINARY, std::vector<unsigned char>(300, 0xAB));
    HKEY written = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_ALL_ACCESS, &written), ERROR_SUCCESS);
    const wchar_t names[] = L"\u042e\0\u3086\u304d\0";  // two texts, then the list's end
    RegSetValueExW(written, L"Names", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(names), sizeof names);
    RegCloseKey(written);

    WindowsRegistry registry;
    Registry::Key key = 0;
    ASSERT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, kTestKey, kKeyRead, key), 0);
    unsigned long type = 0;
    std::string data;
    unsigned long size = 256;
    EXPECT_EQ(registry.QueryValue(key, "Number", type, data, size), 0);
    EXPECT_EQ(type, static_cast<unsigned long>(REG_DWORD));
    EXPECT_EQ(data, std::string("\x2A\0\0\0", 4));
    EXPECT_EQ(size, 4u);
    size = 256;
    EXPECT_EQ(registry.QueryValue(key, "Names", type, data, size), 0);
    EXPECT_EQ(type, static_cast<unsigned long>(REG_MULTI_SZ));
    EXPECT_EQ(data, std::string("\u042e\0\u3086\u304d\0\0", 11));
    EXPECT_EQ(size, 6u);
    // 300 bytes are more than 256, though they would fit 256 characters.
    size = 256;
    EXPECT_EQ(registry.QueryValue(key, "Bytes", type, data, size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 300u);
    registry.CloseKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
}

TEST(RegistryKeyTest, AMissingKeyOrValueFailsWithTheSystemsCode) {
    WindowsRegistry registry;
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    Registry::Key key = 0;
    EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, kTestKey, kKeyRead, key), ERROR_FILE_NOT_FOUND);

    WriteValue(HKEY_CURRENT_USER, kTestKey, 0, "Present", REG_SZ, Text("x"));
    ASSERT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, kTestKey, kKeyRead, key), 0);
    std::string text;
    unsigned long size = 256;
    EXPECT_EQ(ReadRegistryString(registry, key, "Absent", text, size), ERROR_FILE_NOT_FOUND);
    registry.CloseKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
}

class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteGameKeys(); }
    void TearDown() override { DeleteGameKeys(); }

    WindowsRegistry registry;
    FolderLookup folders{registry};
};

// The game's 32-bit installer writes to the 32-bit view, which a 64-bit
// program sees only when it asks for it.
TEST_F(GameFolderTest, IsReadFromThe32BitViewOfTheRegistry) {
    WriteValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_32KEY, "Installed Path", REG_SZ, Text("C:\\Games\\Oblivion\\"));
    std::string path, folder;
    EXPECT_EQ(folders.GetMasterFilePath(path), RegistryLookupResult::Found);
    EXPECT_EQ(path, "C:\\Games\\Oblivion\\Data\\Oblivion.esm");
    EXPECT_EQ(folders.GetPluginFolder(folder), RegistryLookupResult::Found);
    EXPECT_EQ(folder, "C:\\Games\\Oblivion\\Data");
}

// A key written by hand or by another installer may be in the 64-bit view alone.
TEST_F(GameFolderTest, IsReadFromThe64BitViewWhenThe32BitViewHasNoKey) {
    WriteValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_64KEY, "Installed Path", REG_SZ, Text("D:\\Oblivion\\"));
    std::string path;
    EXPECT_EQ(folders.GetMasterFilePath(path), RegistryLookupResult::Found);
    EXPECT_EQ(path, "D:\\Oblivion\\Data\\Oblivion.esm");
}

TEST_F(GameFolderTest, PrefersThe32BitViewWhenBothHoldTheKey) {
    WriteValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_32KEY, "Installed Path", REG_SZ, Text("C:\\Games\\Oblivion\\"));
    WriteValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_64KEY, "Installed Path", REG_SZ, Text("D:\\Oblivion\\"));
    std::string folder;
    EXPECT_EQ(folders.GetPluginFolder(folder), RegistryLookupResult::Found);
    EXPECT_EQ(folder, "C:\\Games\\Oblivion\\Data");
}

TEST_F(GameFolderTest, InNeitherViewIsNotFound) {
    std::string path = "unchanged";
    EXPECT_EQ(folders.GetMasterFilePath(path), RegistryLookupResult::KeyNotOpened);
    EXPECT_EQ(path, "unchanged");
}

TEST_F(GameFolderTest, WithoutItsValueIsNotRead) {
    WriteValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_32KEY, "Other", REG_SZ, Text("x"));
    std::string folder;
    EXPECT_EQ(folders.GetPluginFolder(folder), RegistryLookupResult::ValueNotRead);
}

TEST(SaveFolderTest, FollowsTheUsersDocumentsFolder) {
    char documents[MAX_PATH] = {};
    DWORD size = sizeof documents;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                           "Personal", RRF_RT_REG_SZ, nullptr, documents, &size),
              ERROR_SUCCESS);
    WindowsRegistry registry;
    FolderLookup folders(registry);
    std::string folder;
    EXPECT_EQ(folders.GetSaveFolder(folder), RegistryLookupResult::Found);
    EXPECT_EQ(folder, std::string(documents) + "\\My Games\\Oblivion\\Saves");
}

}  // namespace

}  // namespace kestrova
