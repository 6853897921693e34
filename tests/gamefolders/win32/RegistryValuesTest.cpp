// The three folder lookups against the system's registry, with the values a
// broken or unusual installation leaves: the longest value that fits, one
// character more, an empty value, values of other types, a missing value and a
// missing key. Whatever is stored, a lookup either builds its text from the
// whole value or reports that it could not, leaving the caller's text alone.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/win32/Utf16.h"
#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"

namespace kestrova {

namespace {

const char kGameKey[] = "SOFTWARE\\Bethesda Softworks\\Oblivion";
const char kGameValue[] = "Installed Path";
const char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kDocumentsValue[] = "Personal";
const char kUntouched[] = "untouched";

using Data = std::vector<unsigned char>;

Data Terminated(const std::string& text) {
    Data data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

// A folder of exactly length characters ending in a backslash.
std::string FolderOfLength(std::size_t length) {
    std::string folder = "C:\\";
    folder.append(length - folder.size() - 1, 'k');
    return folder + "\\";
}

struct StoredValue {
    bool present = false;
    DWORD type = REG_NONE;
    Data data;
};

StoredValue ReadValue(HKEY root, const char* subkey, REGSAM view, const char* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
        return value;
    }
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        value.present = RegQueryValueExA(key, name, nullptr, &value.type, value.data.data(), &size) == ERROR_SUCCESS;
        value.data.resize(size);
    }
    RegCloseKey(key);
    return value;
}

void WriteValue(HKEY root, const char* subkey, REGSAM view, const char* name, DWORD type, const Data& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, data.empty() ? nullptr : data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void DeleteValue(HKEY root, const char* subkey, REGSAM view, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

void DeleteGameKey() {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kGameKey, view, 0);
    }
}

struct StoredCase {
    const char* name;
    DWORD type;
    Data data;
    bool found;
};

void PrintTo(const StoredCase& stored, std::ostream* out) { *out << stored.name; }

// Every lookup of the program, with the documents folder put back afterwards.
class FaultsRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        DeleteGameKey();
        documents = ReadValue(HKEY_CURRENT_USER, kShellFoldersKey, 0, kDocumentsValue);
        ASSERT_TRUE(documents.present) << "the prefix has no documents folder to put back";
    }
    void TearDown() override {
        DeleteGameKey();
        WriteValue(HKEY_CURRENT_USER, kShellFoldersKey, 0, kDocumentsValue, documents.type, documents.data);
    }

    StoredValue documents;
    WindowsRegistry registry;
    FolderLookup folders{registry};
    std::string masterFile = kUntouched;
    std::string pluginFolder = kUntouched;
    std::string saveFolder = kUntouched;
};

class FaultsRegistryValueTest : public FaultsRegistryTest, public testing::WithParamInterface<StoredCase> {};

}  // namespace

TEST_P(FaultsRegistryValueTest, LookupsUseTheWholeValueOrReportItUnread) {
    const StoredCase& stored = GetParam();
    // The game's installer writes to the 32-bit view.
    WriteValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_32KEY, kGameValue, stored.type, stored.data);
    WriteValue(HKEY_CURRENT_USER, kShellFoldersKey, 0, kDocumentsValue, stored.type, stored.data);

    const RegistryLookupResult expected = stored.found ? RegistryLookupResult::Found : RegistryLookupResult::ValueNotRead;
    EXPECT_EQ(folders.GetMasterFilePath(masterFile), expected);
    EXPECT_EQ(folders.GetPluginFolder(pluginFolder), expected);
    EXPECT_EQ(folders.GetSaveFolder(saveFolder), expected);
    if (stored.found) {
        const std::string value(stored.data.begin(), std::find(stored.data.begin(), stored.data.end(), 0));
        EXPECT_EQ(masterFile, value + "Data\\Oblivion.esm");
        EXPECT_EQ(pluginFolder, value + "Data");
        EXPECT_EQ(saveFolder, value + "\\My Games\\Oblivion\\Saves");
    } else {
        EXPECT_EQ(masterFile, kUntouched);
        EXPECT_EQ(pluginFolder, kUntouched);
        EXPECT_EQ(saveFolder, kUntouched);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, FaultsRegistryValueTest,
    testing::Values(StoredCase{"Exactly255", REG_SZ, Terminated(FolderOfLength(255)), true},
                    StoredCase{"Of256", REG_SZ, Terminated(FolderOfLength(256)), false},
                    StoredCase{"ExpandableOf256", REG_EXPAND_SZ, Terminated(FolderOfLength(256)), false},
                    StoredCase{"Empty", REG_SZ, Data{}, true},
                    StoredCase{"Number", REG_DWORD, Data{0x43, 0x3A, 0x5C, 0x00}, false},
                    StoredCase{"RawBytes", REG_BINARY, Terminated("C:\\Games\\"), false},
                    StoredCase{"MultipleStrings", REG_MULTI_SZ, Terminated(std::string("C:\\Games\\") + '\0'), false}),
    [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

// Folders named in other scripts, written as the system keeps them: in UTF-16.
struct WideStoredCase {
    const char* name;
    DWORD type;
    std::wstring value;
    bool found;
};

void PrintTo(const WideStoredCase& stored, std::ostream* out) { *out << stored.name; }

void WriteWideValue(HKEY root, const char* subkey, REGSAM view, const char* name, DWORD type,
                    const std::wstring& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::wstring wideName;
    ASSERT_TRUE(ToUtf16(name, wideName));
    EXPECT_EQ(RegSetValueExW(key, wideName.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A folder of exactly length characters of the given letter, ending in a backslash.
std::wstring WideFolderOfLength(std::size_t length, wchar_t letter) {
    std::wstring folder = L"C:\\";
    folder.append(length - folder.size() - 1, letter);
    return folder + L"\\";
}

class FaultsRegistryWideValueTest : public FaultsRegistryTest, public testing::WithParamInterface<WideStoredCase> {};

TEST_P(FaultsRegistryWideValueTest, LookupsTakeFoldersNamedInAnyScriptUpTo255Characters) {
    const WideStoredCase& stored = GetParam();
    WriteWideValue(HKEY_LOCAL_MACHINE, kGameKey, KEY_WOW64_32KEY, kGameValue, stored.type, stored.value);
    WriteWideValue(HKEY_CURRENT_USER, kShellFoldersKey, 0, kDocumentsValue, stored.type, stored.value);

    const RegistryLookupResult expected =
        stored.found ? RegistryLookupResult::Found : RegistryLookupResult::ValueNotRead;
    EXPECT_EQ(folders.GetMasterFilePath(masterFile), expected);
    EXPECT_EQ(folders.GetPluginFolder(pluginFolder), expected);
    EXPECT_EQ(folders.GetSaveFolder(saveFolder), expected);
    std::string value;
    ASSERT_TRUE(FromUtf16(stored.value, value));
    EXPECT_EQ(masterFile, stored.found ? value + "Data\\Oblivion.esm" : kUntouched);
    EXPECT_EQ(pluginFolder, stored.found ? value + "Data" : kUntouched);
    EXPECT_EQ(saveFolder, stored.found ? value + "\\My Games\\Oblivion\\Saves" : kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, FaultsRegistryWideValueTest,
    testing::Values(WideStoredCase{"InCyrillic", REG_SZ, L"C:\\users\\\u042e\u043b\u0438\u044f\\Documents", true},
                    WideStoredCase{"InJapaneseExpandable", REG_EXPAND_SZ, L"C:\\users\\\u3086\u304d\\%USERNAME%", true},
                    WideStoredCase{"Cyrillic255", REG_SZ, WideFolderOfLength(255, L'\u042e'), true},
                    WideStoredCase{"Cyrillic256", REG_SZ, WideFolderOfLength(256, L'\u042e'), false},
                    WideStoredCase{"Japanese255Expandable", REG_EXPAND_SZ, WideFolderOfLength(255, L'\u3086'), true},
                    WideStoredCase{"Japanese256Expandable", REG_EXPAND_SZ, WideFolderOfLength(256, L'\u3086'), false}),
    [](const testing::TestParamInfo<WideStoredCase>& info) { return info.param.name; });

TEST_F(FaultsRegistryTest, MissingValuesAreNotReadAndAMissingGameKeyIsNotOpened) {
    DeleteValue(HKEY_CURRENT_USER, kShellFoldersKey, 0, kDocumentsValue);
    EXPECT_EQ(folders.GetSaveFolder(saveFolder), RegistryLookupResult::ValueNotRead);
    EXPECT_EQ(folders.GetMasterFilePath(masterFile), RegistryLookupResult::KeyNotOpened);
    EXPECT_EQ(folders.GetPluginFolder(pluginFolder), RegistryLookupResult::KeyNotOpened);
    EXPECT_EQ(saveFolder, kUntouched);
    EXPECT_EQ(masterFile, kUntouched);
    EXPECT_EQ(pluginFolder, kUntouched);
}

}  // namespace kestrova
