// What the built programs carry: the wizard its page templates, icon 135 with
// its six images, its version and a manifest that asks for no common-controls
// version, is aware of the system's DPI and names the Windows versions it is
// written for; the converter the same icon and its own version.

#include "framework/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/win32/Utf16.h"
#include "res/resource.h"

namespace kestrova {

namespace {

// A built program, found relative to this test program.
std::string BuiltProgram(const char* relativePath) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string self(path, length);
    return self.substr(0, self.find_last_of("\\/") + 1) + relativePath;
}

std::string ProgramPath() { return BuiltProgram(KESTROVA_PROGRAM_PATH); }

#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

DWORD RowBytes(LONG bitsPerRow) { return static_cast<DWORD>((bitsPerRow + 31) / 32 * 4); }

// The resources of a program, loaded as data.
class ResourcesOf : public ::testing::Test {
protected:
    void Load(const std::string& program) {
        m_module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_module, nullptr) << program;
    }
    void TearDown() override {
        if (m_module) FreeLibrary(m_module);
    }

    // The resource's bytes, or an empty view when it is missing.
    std::pair<const unsigned char*, DWORD> Resource(int id, LPCSTR type) const {
        const HRSRC found = FindResourceA(m_module, MAKEINTRESOURCEA(id), type);
        if (!found) return {nullptr, 0};
        return {static_cast<const unsigned char*>(LockResource(LoadResource(m_module, found))),
                SizeofResource(m_module, found)};
    }

    HMODULE m_module = nullptr;
};

class ProgramResourcesTest : public ResourcesOf {
protected:
    void SetUp() override { Load(ProgramPath()); }
};

TEST_F(ProgramResourcesTest, HoldsTheSixPageTemplates) {
    for (int id : {IDD_OPEN_FG, IDD_EXPORT_JPG, IDD_SELECT_RACE, IDD_SAVE_ESS, IDD_END, IDD_SETTINGS})
        EXPECT_NE(Resource(id, MAKEINTRESOURCEA(5) /* RT_DIALOG */).first, nullptr) << "template " << id;
}

// The wizard and the converter, by their paths relative to this test program.
class BothProgramsTest : public ResourcesOf, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Load(BuiltProgram(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(Programs, BothProgramsTest, ::testing::Values(KESTROVA_PROGRAM_PATH, KESTROVA_CONVERTER_PATH));

TEST_P(BothProgramsTest, IconHoldsThreeSizesInTrueColourAndInSixteenColours) {
    const auto [group, groupSize] = Resource(IDI_KESTROVA, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    ASSERT_NE(group, nullptr);
    IconGroupHeader header;
    std::memcpy(&header, group, sizeof header);
    ASSERT_EQ(header.type, 1);
    ASSERT_EQ(groupSize, sizeof header + header.count * sizeof(IconGroupEntry));

    std::set<std::pair<int, int>> images;  // (size, bits a pixel)
    for (WORD i = 0; i < header.count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group + sizeof header + i * sizeof entry, sizeof entry);
        const auto [image, imageSize] = Resource(entry.id, MAKEINTRESOURCEA(3) /* RT_ICON */);
        ASSERT_NE(image, nullptr) << "image " << entry.id;
        BITMAPINFOHEADER bitmap;
        std::memcpy(&bitmap, image, sizeof bitmap);
        const LONG size = bitmap.biWidth;
        EXPECT_EQ(entry.width, size);
        EXPECT_EQ(entry.height, size);
        EXPECT_EQ(bitmap.biHeight, 2 * size) << "colour bitmap and mask";
        EXPECT_EQ(entry.bitCount, bitmap.biBitCount);
        const DWORD palette = bitmap.biBitCount == 4 ? 16 * sizeof(RGBQUAD) : 0;
        EXPECT_EQ(imageSize, sizeof bitmap + palette + (RowBytes(size * bitmap.biBitCount) + RowBytes(size)) * size)
            << "header, palette, colours and mask of image " << entry.id;
        images.emplace(size, bitmap.biBitCount);
    }
    EXPECT_EQ(images, (std::set<std::pair<int, int>>{{32, 24}, {24, 24}, {16, 24}, {32, 4}, {24, 4}, {16, 4}}));
}

struct VersionCase {
    const char* program;  // relative to this test program
    DWORD versionMS, versionLS;
    std::vector<std::pair<const char*, const char*>> strings;  // UTF-8
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.program; }

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, NamesTheProgramInEnglish) {
    const VersionCase& c = GetParam();
    std::wstring path;
    ASSERT_TRUE(ToUtf16(BuiltProgram(c.program), path));
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::string data(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, c.versionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, c.versionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, c.versionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, c.versionLS);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation[0], 0x0409) << "English (United States)";

    for (const auto& [name, expected] : c.strings) {
        wchar_t* value = nullptr;
        std::wstring query;
        ASSERT_TRUE(ToUtf16(std::string("\\StringFileInfo\\040904B0\\") + name, query));
        ASSERT_TRUE(VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
        std::string text;
        ASSERT_TRUE(FromUtf16(value, text)) << name;
        EXPECT_EQ(text, expected) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, VersionTest,
    ::testing::Values(VersionCase{KESTROVA_PROGRAM_PATH,
                                  0x00010001u,
                                  0u,
                                  {{"FileVersion", "1.1"},
                                   {"ProductVersion", "1.1"},
                                   {"ProductName", "Kestrova Converter"},
                                   {"OriginalFilename", "Kestrova Converter.exe"},
                                   {"InternalName", "Kestrova Converter.exe"}}},
                      VersionCase{KESTROVA_CONVERTER_PATH,
                                  0x00010001u,
                                  0u,
                                  {{"FileVersion", KESTROVA_VERSION},
                                   {"ProductVersion", KESTROVA_VERSION},
                                   {"ProductName", "Kestrova Converter"},
                                   {"OriginalFilename", "kestrova-convert.exe"},
                                   {"LegalCopyright", "\u00a9 2026 The Kestrova Converter authors"}}}));

TEST_F(ProgramResourcesTest, ManifestAsksForNoCommonControlsVersion) {
    const auto [manifest, size] = Resource(1, MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    ASSERT_NE(manifest, nullptr);
    const std::string text(reinterpret_cast<const char*>(manifest), size);
    EXPECT_NE(text.find("<assembly"), std::string::npos);
    EXPECT_EQ(text.find("Common-Controls"), std::string::npos);
    EXPECT_EQ(text.find("dependency"), std::string::npos);
}

TEST_F(ProgramResourcesTest, ManifestDeclaresTheSystemsDpiAndTheWindowsVersionsFromVistaOn) {
    const auto [manifest, size] = Resource(1, MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    ASSERT_NE(manifest, nullptr);
    const std::string text(reinterpret_cast<const char*>(manifest), size);
    EXPECT_NE(text.find(">true</dpiAware>"), std::string::npos);
    EXPECT_NE(text.find(">system</dpiAwareness>"), std::string::npos);
    for (const char* id : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}" /* Vista */, "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}" /* 7 */,
                           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}" /* 8 */, "{1f676c76-80e1-4239-95bb-83d0f6d0da78}" /* 8.1 */,
                           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" /* 10 and 11 */})
        EXPECT_NE(text.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
}

}  // namespace

}  // namespace kestrova
