#include "tests/e2e/support/DocumentsFolder.h"

#include <windows.h>

#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace e2e {

namespace {

const wchar_t* const kKeys[2] = {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                                 L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
// The setting may hold environment references; the copy is expanded.
const DWORD kTypes[2] = {REG_EXPAND_SZ, REG_SZ};
const wchar_t kDocuments[] = L"Personal";

}  // namespace

DocumentsFolder::DocumentsFolder(const std::string& folder) {
    std::wstring wide;
    if (!ToUtf16(folder, wide)) {
        m_set = false;
        return;
    }
    const auto bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    for (int i = 0; i < 2; ++i) {
        SavedValue& saved = m_saved[i];
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kKeys[i], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            m_set = false;
            continue;
        }
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key, kDocuments, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            saved.data.resize(size);
            saved.present =
                RegQueryValueExW(key, kDocuments, nullptr, &type, saved.data.data(), &size) == ERROR_SUCCESS;
            saved.data.resize(size);
            saved.type = type;
        }
        m_set = RegSetValueExW(key, kDocuments, 0, kTypes[i], reinterpret_cast<const BYTE*>(wide.c_str()), bytes) ==
                    ERROR_SUCCESS &&
                m_set;
        RegCloseKey(key);
    }
}

DocumentsFolder::~DocumentsFolder() {
    for (int i = 0; i < 2; ++i) {
        const SavedValue& saved = m_saved[i];
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeys[i], 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) continue;
        if (saved.present) {
            RegSetValueExW(key, kDocuments, 0, saved.type, saved.data.data(), static_cast<DWORD>(saved.data.size()));
        } else {
            RegDeleteValueW(key, kDocuments);
        }
        RegCloseKey(key);
    }
}

}  // namespace e2e

}  // namespace kestrova
