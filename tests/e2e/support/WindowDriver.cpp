#include "tests/e2e/support/WindowDriver.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "core/files/win32/Utf16.h"

namespace kestrova {

namespace e2e {

namespace {

constexpr Wait kPollInterval{25};
// A single message to a live window is answered at once; this only stops a
// test from hanging on a window whose thread is stuck.
constexpr UINT kSendTimeoutMs = 5000;

// The file name box of the common file dialogs (cmb13, or edt1 in older forms).
constexpr int kFileNameCombo = 1148;
constexpr int kFileNameEdit = 1152;

// Texts are UTF-8 in the tests as in the program; one that does not convert
// is a fault of the test.
std::wstring Wide(const std::string& text) {
    std::wstring wide;
    if (!ToUtf16(text, wide)) throw std::invalid_argument("not UTF-8: " + text);
    return wide;
}

// A window text that is not valid UTF-16 reads as a marker no test expects.
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    if (!FromUtf16(text, narrow)) return "(not valid UTF-16)";
    return narrow;
}

LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs = kSendTimeoutMs) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result)) return 0;
    return static_cast<LRESULT>(result);
}

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsFileDialog(HWND dialog) {
    return GetDlgItem(dialog, kFileNameCombo) != nullptr || GetDlgItem(dialog, kFileNameEdit) != nullptr;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, Wait wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

std::string ThisProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string full = Narrow(std::wstring(path, length));
    return full.substr(0, full.find_last_of("\\/") + 1);
}

std::string WindowText(HWND window) {
    const auto length = static_cast<size_t>(SendWithin(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied =
        static_cast<size_t>(SendWithin(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return Narrow(text);
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const auto count = static_cast<int>(SendWithin(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<size_t>(SendWithin(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        std::wstring item(length + 1, L'\0');
        SendWithin(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(length);
        items.push_back(Narrow(item));
    }
    return items;
}

LaunchedProgram::LaunchedProgram(const std::string& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::wstring program = Wide(path);
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &m_process))
        m_process = PROCESS_INFORMATION{};
}

LaunchedProgram::~LaunchedProgram() {
    if (!Started()) return;
    Kill();
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool LaunchedProgram::WaitForExit(Wait wait) {
    return Started() && WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(wait.count())) == WAIT_OBJECT_0;
}

void LaunchedProgram::Kill() {
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0) return;
    TerminateProcess(m_process.hProcess, 1);
    WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(kDefaultWait.count()));
}

std::vector<HWND> WindowDriver::TopLevelDialogs() const {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{m_processId, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(context);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (processId == search.processId && IsWindowVisible(window) && ClassName(window) == "#32770")
                search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WindowDriver::WaitForSheet(Wait wait) {
    WaitUntil(
        [&] {
            for (HWND dialog : TopLevelDialogs()) {
                if (SendWithin(dialog, PSM_GETCURRENTPAGEHWND, 0, 0) != 0) {
                    m_sheet = dialog;
                    return true;
                }
            }
            return false;
        },
        wait);
    return m_sheet;
}

HWND WindowDriver::CurrentPage() const {
    return m_sheet ? reinterpret_cast<HWND>(SendWithin(m_sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
}

bool WindowDriver::WaitForPageWith(int controlId, Wait wait) {
    return WaitUntil([&] { return Control(controlId) != nullptr; }, wait);
}

int WindowDriver::PageCount() const {
    int count = 0;
    while (SendWithin(m_sheet, PSM_INDEXTOPAGE, static_cast<WPARAM>(count), 0) != 0) ++count;
    return count;
}

HWND WindowDriver::Control(int controlId) const {
    const HWND page = CurrentPage();
    return page ? GetDlgItem(page, controlId) : nullptr;
}

std::string WindowDriver::Text(int controlId) const { return WindowText(Control(controlId)); }

void WindowDriver::SetText(int controlId, const std::string& text) {
    const std::wstring wide = Wide(text);
    SendWithin(Control(controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void WindowDriver::TypeKeys(int controlId, const std::string& text) {
    const HWND edit = Control(controlId);
    const auto end = static_cast<WPARAM>(SendWithin(edit, WM_GETTEXTLENGTH, 0, 0));
    SendWithin(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    for (const wchar_t unit : Wide(text)) SendWithin(edit, WM_CHAR, unit, 1);
}

bool WindowDriver::IsEnabled(int controlId) const { return IsWindowEnabled(Control(controlId)) != FALSE; }

void WindowDriver::Click(int controlId) { PostMessageW(Control(controlId), BM_CLICK, 0, 0); }

std::vector<std::string> WindowDriver::ComboItems(int controlId) const { return e2e::ComboItems(Control(controlId)); }

void WindowDriver::ChooseComboItem(int controlId, int index) {
    const HWND combo = Control(controlId);
    SendWithin(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendWithin(GetParent(combo), WM_COMMAND, MAKEWPARAM(controlId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

bool WindowDriver::IsButtonEnabled(int buttonId) const {
    return IsWindowEnabled(GetDlgItem(m_sheet, buttonId)) != FALSE;
}

bool WindowDriver::IsButtonShown(int buttonId) const {
    return IsWindowVisible(GetDlgItem(m_sheet, buttonId)) != FALSE;
}

bool WindowDriver::Press(int buttonId, Wait wait) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(m_sheet, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(m_sheet, buttonId)), SMTO_NORMAL,
                               static_cast<UINT>(wait.count()), &result) != 0;
}

void WindowDriver::PressLater(int buttonId) {
    PostMessageW(m_sheet, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_sheet, buttonId)));
}

std::optional<MessageBoxSeen> WindowDriver::FindMessageBox() const {
    for (HWND dialog : TopLevelDialogs()) {
        if (dialog == m_sheet || IsFileDialog(dialog)) continue;
        MessageBoxSeen box;
        box.window = dialog;
        box.caption = WindowText(dialog);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (ClassName(child) != "Static") continue;
            std::string text = WindowText(child);
            if (text.size() > box.text.size()) box.text = std::move(text);
        }
        return box;
    }
    return std::nullopt;
}

std::optional<MessageBoxSeen> WindowDriver::WaitForMessageBox(Wait wait) {
    std::optional<MessageBoxSeen> box;
    WaitUntil([&] { return (box = FindMessageBox()).has_value(); }, wait);
    return box;
}

bool WindowDriver::Answer(const MessageBoxSeen& box, int buttonId, Wait wait) {
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
    return WaitUntil([&] { return !IsWindow(box.window); }, wait);
}

bool WindowDriver::AnswerWithEnter(const MessageBoxSeen& box, Wait wait) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const HWND focus = GetGUIThreadInfo(GetWindowThreadProcessId(box.window, nullptr), &thread) && thread.hwndFocus
                           ? thread.hwndFocus
                           : box.window;
    // Repeat count 1 and the key's scan code, as the keyboard sends them.
    constexpr LPARAM kScanCode = 0x1C << 16;
    PostMessageW(focus, WM_KEYDOWN, VK_RETURN, kScanCode | 1);
    PostMessageW(focus, WM_KEYUP, VK_RETURN, kScanCode | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
    return WaitUntil([&] { return !IsWindow(box.window); }, wait);
}

HWND WindowDriver::WaitForFileDialog(Wait wait) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND dialog : TopLevelDialogs()) {
                if (IsFileDialog(dialog)) found = dialog;
            }
            return found != nullptr;
        },
        wait);
    return found;
}

void WindowDriver::ChooseFile(HWND dialog, const std::string& path) {
    HWND box = GetDlgItem(dialog, kFileNameCombo);
    if (!box) box = GetDlgItem(dialog, kFileNameEdit);
    const std::wstring wide = Wide(path);
    SendWithin(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void WindowDriver::CancelFileDialog(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

}  // namespace e2e

}  // namespace kestrova
