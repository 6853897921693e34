// File identities on Windows: the volume serial number and the file index.

#include "core/files/FileIdentity.h"

#include <windows.h>

#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace {

// The identity of an existing file or folder. No access is asked for, which
// reads only what the system knows of the file, touches no device and is
// granted even while another program holds the file without sharing.
bool IdentityOfExisting(const std::wstring& path, FileIdentity& identity, bool& folder, DWORD& error) {
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    error = known ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    if (!known) return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    std::wstring widePath;
    if (!ToUtf16(path, widePath) || widePath.empty()) return std::nullopt;
    FileIdentity identity;
    bool folder = false;
    DWORD error = ERROR_SUCCESS;
    if (IdentityOfExisting(widePath, identity, folder, error)) return identity;
    if (error != ERROR_FILE_NOT_FOUND) return std::nullopt;

    // A free name: its folder and its name, as the system spells the full path
    // (trailing dots and spaces go), in capitals, as the file system compares names.
    const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(widePath.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return std::nullopt;
    full.resize(length);
    const std::wstring::size_type separator = full.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator + 1 == full.size()) return std::nullopt;
    std::wstring name = full.substr(separator + 1);
    // The root's folder keeps its backslash: "C:\" is a folder, "C:" is not.
    const std::wstring folderPath = full.substr(0, full.find_first_of(L"\\/") == separator ? separator + 1 : separator);
    if (!IdentityOfExisting(folderPath, identity, folder, error) || !folder) return std::nullopt;
    CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    if (!FromUtf16(name, identity.freeName)) return std::nullopt;
    return identity;
}

}  // namespace kestrova
