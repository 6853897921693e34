#include "framework/win32/Win32DialogWindow.h"

#include <commdlg.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/files/win32/Utf16.h"
#include "framework/ImageFit.h"

namespace kestrova {

namespace {

// Room for a long path, or for a long list of names should a dialog ever allow several.
constexpr DWORD kPathBufferSize = 32 * 1024;

// The program's own texts are UTF-8 throughout, so one that is not is a fault
// of the program; the framework's error handler reports it.
std::wstring Wide(const std::string& text) {
    std::wstring wide;
    if (!ToUtf16(text, wide)) throw std::invalid_argument("a text for the window is not valid UTF-8");
    return wide;
}

// A text the user gave that is not valid Unicode (a lone surrogate pasted in)
// is refused rather than handed on changed.
std::string Narrow(const std::wstring& wide) {
    std::string text;
    if (!FromUtf16(wide, text)) throw std::runtime_error("the text holds a character that is not valid Unicode");
    return text;
}

// "Description|pattern||" becomes "Description\0pattern\0\0", as the common dialogs read it.
std::wstring SystemFilter(const std::string& filter) {
    std::wstring converted = Wide(filter);
    std::replace(converted.begin(), converted.end(), L'|', L'\0');
    return converted;
}

// A device-independent bitmap of the image, 24 bits per pixel, rows from the top.
HBITMAP BitmapOf(const RgbImage& image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) throw std::runtime_error("the system has no room for a picture");
    // Each row holds blue, green, red and ends on a 4-byte boundary.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* from = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3;
        std::uint8_t* to = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return bitmap;
}

}  // namespace

Win32DialogWindow::~Win32DialogWindow() { FreeImages(); }

void Win32DialogWindow::Attach(HWND window) {
    FreeImages();
    m_window = window;
}

void Win32DialogWindow::FreeImages() {
    for (const auto& [id, bitmap] : m_images) DeleteObject(bitmap);
    m_images.clear();
}

LRESULT Win32DialogWindow::SendItem(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendDlgItemMessageW(m_window, id, message, wParam, lParam);
}

std::string Win32DialogWindow::GetItemText(int id) const {
    const HWND item = Item(id);
    if (!item) return std::string();
    const int length = GetWindowTextLengthW(item);
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(item, text.data(), length + 1);
    return Narrow(std::wstring(text.data(), static_cast<size_t>(std::max(copied, 0))));
}

void Win32DialogWindow::SetItemText(int id, const std::string& text) {
    SetDlgItemTextW(m_window, id, Wide(text).c_str());
}

void Win32DialogWindow::EnableItem(int id, bool enable) { EnableWindow(Item(id), enable ? TRUE : FALSE); }

bool Win32DialogWindow::IsItemEnabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }

// The control keeps its place and size (SS_CENTERIMAGE) and shows the picture
// fitted into it, centred on the page's background.
void Win32DialogWindow::SetItemImage(int id, const RgbImage& image) {
    const HWND item = Item(id);
    if (!item) return;
    HBITMAP bitmap = nullptr;
    if (!image.IsEmpty()) {
        RECT room{};
        GetClientRect(item, &room);
        const RgbImage shown = FittedInto(image, room.right - room.left, room.bottom - room.top);
        if (!shown.IsEmpty()) bitmap = BitmapOf(shown);
    }
    SendMessageW(item, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    const auto previous = m_images.find(id);
    if (previous != m_images.end()) {
        DeleteObject(previous->second);
        m_images.erase(previous);
    }
    if (bitmap) m_images[id] = bitmap;
}

bool Win32DialogWindow::IsButtonChecked(int id) const { return IsDlgButtonChecked(m_window, id) == BST_CHECKED; }

void Win32DialogWindow::CheckRadioButton(int firstId, int lastId, int checkId) {
    ::CheckRadioButton(m_window, firstId, lastId, checkId);
}

int Win32DialogWindow::ComboAddString(int id, const std::string& text) {
    const std::wstring item = Wide(text);
    return static_cast<int>(SendItem(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str())));
}

int Win32DialogWindow::ComboGetCount(int id) const { return static_cast<int>(SendItem(id, CB_GETCOUNT, 0, 0)); }

int Win32DialogWindow::ComboGetCurSel(int id) const { return static_cast<int>(SendItem(id, CB_GETCURSEL, 0, 0)); }

int Win32DialogWindow::ComboSelectString(int id, int startAfter, const std::string& text) {
    const std::wstring item = Wide(text);
    return static_cast<int>(
        SendItem(id, CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(item.c_str())));
}

int Win32DialogWindow::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return MessageBoxW(m_window, Wide(text).c_str(), Wide(caption).c_str(), style);
}

bool Win32DialogWindow::RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) {
    const std::wstring filter = SystemFilter(request.filter);
    const std::wstring initialFolder = Wide(request.initialFolder);
    const std::wstring defaultExtension = Wide(request.defaultExtension);
    std::vector<wchar_t> path(kPathBufferSize, L'\0');
    Wide(request.fileName).copy(path.data(), path.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetAncestor(m_window, GA_ROOT);
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kPathBufferSize;
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    dialog.Flags = request.flags | OFN_EXPLORER;

    const BOOL confirmed = request.openDialog ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!confirmed) return false;
    chosenPath = Narrow(path.data());
    return true;
}

}  // namespace kestrova
