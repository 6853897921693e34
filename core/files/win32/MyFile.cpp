// CMyFile on Windows: every open has share mode 0, so no other opener is
// admitted while the file is held and a file someone else holds does not open.
// A read-only file is never opened for writing. Windows refuses that by itself;
// Wine run by root does not, so the attribute is checked here as well, and
// before a create, which would empty the file.
//
// Only files on a disk are opened: a pipe, a console or another device
// (GetFileType other than FILE_TYPE_DISK) is refused before it is read or written.
// Under Wine, GetFileType reads the first bytes of a file (Wine looks for its own
// device placeholder files), which moves the file's last-access time; there
// GetFileInformationByHandle, which Wine answers only for files and folders on
// a disk, tells it instead.

#include "core/files/MyFile.h"

#include <windows.h>

#include "core/files/SystemError.h"
#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool RunsUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

bool IsOnADisk(HANDLE handle) { return RunsUnderWine() || GetFileType(handle) == FILE_TYPE_DISK; }

// ReadFile and WriteFile take 32-bit counts: larger transfers go in pieces.
constexpr std::size_t kMaxTransfer = 0x40000000;

}  // namespace

// A device or a pipe is known by the name the system gives it in full,
// "\\.\NUL" or "\\.\pipe\name": nothing is opened, which would connect to a
// pipe's server or wait on a device.
SpecialFile SpecialFileAt(const std::string& path) {
    std::wstring widePath;
    if (!ToUtf16(path, widePath) || widePath.empty()) return SpecialFile::None;
    const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = size == 0 ? 0 : GetFullPathNameW(widePath.c_str(), size, &full[0], nullptr);
    if (length > 0 && length < size) {
        full.resize(length);
        const std::wstring devices = L"\\\\.\\";
        if (full.compare(0, devices.size(), devices) == 0) {
            std::wstring rest = full.substr(devices.size());
            CharLowerBuffW(&rest[0], static_cast<DWORD>(rest.size()));
            return rest.compare(0, 5, L"pipe\\") == 0 ? SpecialFile::NamedPipe : SpecialFile::Device;
        }
    }
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return SpecialFile::Folder;
    }
    return SpecialFile::None;
}

CMyFile::~CMyFile() {
    if (IsOpen()) {
        CloseHandle(Handle(m_handle));
    }
}

bool CMyFile::Open(const std::string& path, Mode mode) {
    Close();

    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
    case Mode::Read:
        break;
    case Mode::ReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    case Mode::CreateWrite:
        access = GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    case Mode::CreateNew:
        access = GENERIC_WRITE;
        disposition = CREATE_NEW;
        break;
    }
    // A path that is not valid UTF-8 names no file: it is not opened as another.
    std::wstring widePath;
    if (!ToUtf16(path, widePath)) {
        return false;
    }
    if (mode == Mode::CreateWrite) {
        const DWORD existing = GetFileAttributesW(widePath.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
            return false;
        }
    }
    const HANDLE handle =
        CreateFileW(widePath.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    // A folder does not open without backup semantics; make sure of it all the same.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool usable = IsOnADisk(handle) && GetFileInformationByHandle(handle, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                        (mode == Mode::Read || (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0);
    if (!usable) {
        CloseHandle(handle);
        return false;
    }

    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_path = path;
    return true;
}

std::size_t CMyFile::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t ask = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        DWORD got = 0;
        if (!ReadFile(Handle(m_handle), bytes + done, static_cast<DWORD>(ask), &got, nullptr)) {
            Fail("read");
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

void CMyFile::Write(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t ask = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        DWORD put = 0;
        if (!WriteFile(Handle(m_handle), bytes + done, static_cast<DWORD>(ask), &put, nullptr)) {
            Fail("write");
        }
        if (put < ask) {
            SetLastError(ERROR_DISK_FULL);
            Fail("write");
        }
        done += put;
    }
}

std::uint64_t CMyFile::Seek(std::int64_t offset, SeekFrom from) {
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER result{};
    if (!SetFilePointerEx(Handle(m_handle), distance, &result, from == SeekFrom::Begin ? FILE_BEGIN : FILE_CURRENT)) {
        Fail("seek");
    }
    return static_cast<std::uint64_t>(result.QuadPart);
}

std::uint64_t CMyFile::GetPosition() const {
    LARGE_INTEGER result{};
    if (!SetFilePointerEx(Handle(m_handle), LARGE_INTEGER{}, &result, FILE_CURRENT)) {
        Fail("position");
    }
    return static_cast<std::uint64_t>(result.QuadPart);
}

std::uint64_t CMyFile::GetLength() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(Handle(m_handle), &size)) {
        Fail("length");
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

void CMyFile::Close() {
    if (!IsOpen()) {
        return;
    }
    const HANDLE handle = Handle(m_handle);
    m_handle = kNoHandle;
    if (!CloseHandle(handle)) {
        Fail("close");
    }
}

void CMyFile::Fail(const char* what) const { ThrowLastSystemError(m_path, what); }

}  // namespace kestrova
