#include "gamefolders/win32/WindowsRegistry.h"

#include <windows.h>

#include <vector>

#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace {

HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

HKEY SystemKey(Registry::Key key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

long WindowsRegistry::OpenKey(RegistryRoot root, const std::string& subkey, unsigned long access, Key& key) {
    std::wstring wideSubkey;
    if (!ToUtf16(subkey, wideSubkey)) return ERROR_INVALID_NAME;
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExW(RootKey(root), wideSubkey.c_str(), 0, access, &opened);
    if (status == ERROR_SUCCESS) key = reinterpret_cast<Key>(opened);
    return status;
}

// Text that is no whole number of UTF-16 units, or not valid UTF-16 (a lone
// surrogate), is refused as invalid rather than read as other characters.
long WindowsRegistry::QueryValue(Key key, const std::string& valueName, unsigned long& type, std::string& data,
                                 unsigned long& size) {
    std::wstring wideName;
    if (!ToUtf16(valueName, wideName)) return ERROR_INVALID_NAME;
    // Room for size characters of text, which is also room for size bytes of other data.
    std::vector<wchar_t> buffer(size);
    DWORD valueType = 0;
    DWORD byteCount = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    LONG status = RegQueryValueExW(SystemKey(key), wideName.c_str(), nullptr, &valueType,
                                   reinterpret_cast<BYTE*>(buffer.data()), &byteCount);
    type = valueType;
    const bool text = IsRegistryTextType(valueType);
    const unsigned long length = text ? (byteCount + 1) / sizeof(wchar_t) : byteCount;
    if (status == ERROR_SUCCESS && length > size) status = ERROR_MORE_DATA;
    size = length;
    if (status != ERROR_SUCCESS) return status;
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    if (!text) {
        data.assign(bytes, byteCount);
        return ERROR_SUCCESS;
    }
    if (byteCount % sizeof(wchar_t) != 0 || !FromUtf16(std::wstring(buffer.data(), byteCount / sizeof(wchar_t)), data))
        return ERROR_INVALID_DATA;
    return ERROR_SUCCESS;
}

void WindowsRegistry::CloseKey(Key key) { RegCloseKey(SystemKey(key)); }

}  // namespace kestrova
