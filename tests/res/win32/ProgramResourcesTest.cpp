// What the built programs carry: the wizard its page templates, icon 135 with
// its six images, its version and a manifest that asks for no common-controls
// version, is aware of the system's DPI and names the Windows versions it is
// written for; the converter the same icon and its own version.

#include "framework/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/files/win32/Utf16.h"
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
    ASSERT_TRUE(
        VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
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
                                  {{"FileVersion", KESTROVA_VERSION},
                                   {"ProductVersion", KESTROVA_VERSION},
                                   {"ProductName", "Kestrova Converter"},
                                   {"CompanyName", "The Kestrova Converter authors"},
                                   {"LegalCopyright", "\u00a9 2026 The Kestrova Converter authors"},
                                   {"OriginalFilename", "Kestrova Converter.exe"},
                                   {"InternalName", "Kestrova Converter.exe"}}},
                      VersionCase{KESTROVA_CONVERTER_PATH,
                                  0x00010001u,
                                  0u,
                                  {{"FileVersion", KESTROVA_VERSION},
                                   {"ProductVersion", KESTROVA_VERSION},
                                   {"ProductName", "Kestrova Converter"},
                                   {"CompanyName", "The Kestrova Converter authors"},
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

// The program's manifest as the system reads it: an activation context made
// from the resource, asked for its settings the way the loader asks.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ToUtf16(ProgramPath(), m_path));
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = m_path.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        m_context = CreateActCtxW(&request);
        ASSERT_NE(m_context, INVALID_HANDLE_VALUE) << "the manifest does not make an activation context";
    }
    void TearDown() override {
        if (m_context != INVALID_HANDLE_VALUE) ReleaseActCtx(m_context);
    }

    // The value of a windowsSettings element, empty when the manifest has none.
    std::string Setting(const wchar_t* settingsNamespace, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, m_context, settingsNamespace, name, value, 64, &written)) return {};
        std::string text;
        FromUtf16(value, text);
        return text;
    }

    std::wstring m_path;
    HANDLE m_context = INVALID_HANDLE_VALUE;
};

TEST_F(ManifestTest, DeclaresAwarenessOfTheSystemsDpi) {
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), "true");
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"), "system");
}

// The compatibility information of an activation context as Windows 10's
// headers lay it out (older headers lack the last field of each element).
struct CompatibilityElement {
    GUID id;
    DWORD type;  // ACTCTX_COMPATIBILITY_ELEMENT_TYPE
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
    DWORD count;
    CompatibilityElement elements[1];
};

TEST_F(ManifestTest, NamesEveryWindowsFromVistaOnAsSupported) {
    alignas(CompatibilityInformation) unsigned char buffer[1024] = {};
    SIZE_T written = 0;
    ASSERT_TRUE(QueryActCtxW(0, m_context, nullptr, CompatibilityInformationInActivationContext, buffer, sizeof buffer,
                             &written));
    const auto* information = reinterpret_cast<const CompatibilityInformation*>(buffer);
    ASSERT_LE(offsetof(CompatibilityInformation, elements) + information->count * sizeof(CompatibilityElement),
              written);
    std::set<std::string> supported;
    for (DWORD i = 0; i < information->count; ++i) {
        const CompatibilityElement& element = information->elements[i];
        if (element.type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
        const GUID& g = element.id;
        char id[40] = {};
        std::snprintf(id, sizeof id, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                      g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
        supported.insert(id);
    }
    EXPECT_EQ(supported, (std::set<std::string>{
                             "{E2011457-1546-43C5-A5FE-008DEEE3D3F0}",  // Vista
                             "{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",  // 7
                             "{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",  // 8
                             "{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",  // 8.1
                             "{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",  // 10 and 11
                         }));
}

}  // namespace

}  // namespace kestrova
