#include "framework/win32/Win32SheetBackend.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/files/win32/Utf16.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "framework/UiConstants.h"
#include "framework/win32/WinApp.h"

namespace kestrova {

namespace {

constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

// Posted from the sheet's creation: the start page is activated once the
// sheet's window and its first page exist.
constexpr UINT kActivateStartPage = WM_APP + 1;

const wchar_t kBackendProperty[] = L"Kestrova.SheetBackend";

// The backend whose PropertySheetW call is creating its window.
thread_local Win32SheetBackend* t_starting = nullptr;

}  // namespace

Win32SheetBackend::Win32SheetBackend(HINSTANCE module) : m_module(module) {}

Win32SheetBackend::~Win32SheetBackend() = default;

int Win32SheetBackend::RunModal(CPropertySheet& sheet, SheetEvents& events) {
    // Every text of the program is UTF-8; a title that is not is its fault.
    std::wstring title;
    if (!ToUtf16(sheet.GetTitle(), title)) throw std::invalid_argument("the sheet's title is not valid UTF-8");

    m_sheet = &sheet;
    m_events = &events;
    m_result = ui::kAnswerCancel;

    std::vector<HPROPSHEETPAGE> handles;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        auto slot = std::make_unique<PageSlot>();
        slot->backend = this;
        slot->page = sheet.GetPage(i);
        slot->handle = CreatePage(*slot);
        handles.push_back(slot->handle);
        m_slots.push_back(std::move(slot));
    }

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = sheet.m_pshFlags | PSH_USECALLBACK;
    header.hInstance = m_module;
    header.pszCaption = title.c_str();
    header.nPages = static_cast<UINT>(handles.size());
    header.nStartPage = 0;
    header.phpage = handles.data();
    header.pfnCallback = SheetCallback;

    // comctl32 shows its own first page while it builds the sheet; the sheet's
    // page list stays as it is until the start page is activated.
    m_changeDepth = 1;
    t_starting = this;
    PropertySheetW(&header);
    t_starting = nullptr;

    m_changeDepth = 0;
    m_waiting.clear();
    m_slots.clear();
    m_removed.clear();
    m_window = nullptr;
    m_baseProc = nullptr;
    m_sheet = nullptr;
    m_events = nullptr;
    return m_result;
}

HPROPSHEETPAGE Win32SheetBackend::CreatePage(PageSlot& slot) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = slot.page->m_pspFlags;
    page.hInstance = m_module;
    page.pszTemplate = MAKEINTRESOURCEW(slot.page->GetTemplateId());
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(&slot);
    return CreatePropertySheetPageW(&page);
}

Win32SheetBackend::PageSlot* Win32SheetBackend::FindSlot(const CPropertyPage& page) {
    const auto found =
        std::find_if(m_slots.begin(), m_slots.end(), [&](const auto& slot) { return slot->page == &page; });
    return found == m_slots.end() ? nullptr : found->get();
}

void Win32SheetBackend::InsertPage(int index, CPropertyPage& page) {
    auto slot = std::make_unique<PageSlot>();
    slot->backend = this;
    slot->page = &page;
    slot->handle = CreatePage(*slot);
    const HPROPSHEETPAGE handle = slot->handle;
    const bool append = index == static_cast<int>(m_slots.size());
    m_slots.insert(m_slots.begin() + index, std::move(slot));
    Change({append ? SheetChange::Kind::Add : SheetChange::Kind::Insert, index, handle});
}

void Win32SheetBackend::RemovePage(int index, CPropertyPage& page) {
    const auto found =
        std::find_if(m_slots.begin(), m_slots.end(), [&](const auto& slot) { return slot->page == &page; });
    if (found == m_slots.end()) return;
    const HPROPSHEETPAGE handle = (*found)->handle;
    m_removed.push_back(std::move(*found));
    m_slots.erase(found);
    Change({SheetChange::Kind::Remove, index, handle});
}

void Win32SheetBackend::ShowPage(int index, CPropertyPage& page) {
    if (PageSlot* slot = FindSlot(page)) Change({SheetChange::Kind::Select, index, slot->handle});
}

void Win32SheetBackend::Change(SheetChange change) {
    m_waiting.push_back(change);
    if (m_changeDepth == 0) ApplyWaiting();
}

void Win32SheetBackend::ApplyWaiting() {
    while (!m_waiting.empty()) {
        const SheetChange next = m_waiting.front();
        m_waiting.pop_front();
        Apply(next);
    }
}

// Runs one change in comctl32. Page windows are made and destroyed inside it,
// and their dialog initialisation may change the list again: such changes wait.
void Win32SheetBackend::Apply(const SheetChange& change) {
    const auto handle = reinterpret_cast<LPARAM>(change.handle);
    ++m_changeDepth;
    switch (change.kind) {
    case SheetChange::Kind::Add: SendMessageW(m_window, PSM_ADDPAGE, 0, handle); break;
    case SheetChange::Kind::Insert:
        SendMessageW(m_window, PSM_INSERTPAGE, static_cast<WPARAM>(change.index), handle);
        break;
    case SheetChange::Kind::Remove:
        // comctl32 destroys the page's window and its handle.
        SendMessageW(m_window, PSM_REMOVEPAGE, static_cast<WPARAM>(change.index), handle);
        m_removed.erase(std::remove_if(m_removed.begin(), m_removed.end(),
                                       [&](const auto& slot) { return slot->handle == change.handle; }),
                        m_removed.end());
        break;
    case SheetChange::Kind::Select:
        SendMessageW(m_window, PSM_SETCURSEL, static_cast<WPARAM>(change.index), handle);
        break;
    }
    --m_changeDepth;
}

void Win32SheetBackend::PostWizardButtons(unsigned flags) {
    PostMessageW(m_window, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void Win32SheetBackend::AddSheetStyle(unsigned long style) {
    SetWindowLongPtrW(m_window, GWL_STYLE, GetWindowLongPtrW(m_window, GWL_STYLE) | static_cast<LONG_PTR>(style));
}

void Win32SheetBackend::SetSheetIcon(int iconResourceId, bool bigIcon) {
    const HICON icon = LoadIconW(m_module, MAKEINTRESOURCEW(iconResourceId));
    SendMessageW(m_window, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// comctl32 closes the sheet through its own Cancel; the pages accept it
// without running page code, and the result is the one asked for here.
void Win32SheetBackend::EndModal(int result) {
    m_result = result;
    CallWindowProcW(m_baseProc, m_window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Runs inside the error handler, so it never throws: a text that is not valid
// UTF-8 (a fault of the program) gives way to a plain one.
void Win32SheetBackend::ReportError(const std::string& text) {
    std::wstring wide;
    if (!ToUtf16(text, wide)) wide = L"The operation could not be completed.";
    MessageBoxW(m_window, wide.c_str(), L"Error", MB_ICONERROR | MB_OK);
}

template <typename Action>
void Win32SheetBackend::Routed(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
}

int CALLBACK Win32SheetBackend::SheetCallback(HWND window, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && t_starting) t_starting->AttachSheetWindow(window);
    return 0;
}

void Win32SheetBackend::AttachSheetWindow(HWND window) {
    m_window = window;
    SetPropW(window, kBackendProperty, this);
    m_baseProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32SheetBackend::SheetProc)));
    Routed([&] {
        m_sheet->PreSubclassWindow();
        m_sheet->OnInitDialog();
    });
    PostMessageW(window, kActivateStartPage, 0, 0);
}

LRESULT CALLBACK Win32SheetBackend::SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* backend = static_cast<Win32SheetBackend*>(GetPropW(window, kBackendProperty));
    const WNDPROC baseProc = backend->m_baseProc;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(baseProc));
        RemovePropW(window, kBackendProperty);
    } else if (backend->OnSheetMessage(message, wParam)) {
        return 0;
    }
    return CallWindowProcW(baseProc, window, message, wParam, lParam);
}

// The wizard buttons, however they are pressed (a click, the keyboard, the
// close box, PSM_PRESSBUTTON), go to the sheet; comctl32 never acts on them.
bool Win32SheetBackend::OnSheetMessage(UINT message, WPARAM wParam) {
    switch (message) {
    case kActivateStartPage:
        m_changeDepth = 0;
        ApplyWaiting();
        Routed([&] { m_events->ActivateStartPage(); });
        return true;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kBackButton: return PressButtonIfEnabled(kBackButton, WizardButton::Back);
        case kNextButton: return PressButtonIfEnabled(kNextButton, WizardButton::Next);
        case kFinishButton: return PressButtonIfEnabled(kFinishButton, WizardButton::Finish);
        case IDCANCEL: Routed([&] { m_events->ButtonPressed(WizardButton::Cancel); }); return true;
        case IDHELP: RunHelpCommand(); return true;
        // A wizard has no OK button, but Enter on a disabled default button
        // sends OK, which comctl32 would take as "apply and close".
        case IDOK: return true;
        default: return false;
        }
    case PSM_PRESSBUTTON:
        switch (wParam) {
        case PSBTN_BACK: return PressButtonIfEnabled(kBackButton, WizardButton::Back);
        case PSBTN_NEXT: return PressButtonIfEnabled(kNextButton, WizardButton::Next);
        case PSBTN_FINISH: return PressButtonIfEnabled(kFinishButton, WizardButton::Finish);
        case PSBTN_CANCEL: Routed([&] { m_events->ButtonPressed(WizardButton::Cancel); }); return true;
        case PSBTN_OK:
        case PSBTN_APPLYNOW: return true;
        default: return false;
        }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CLOSE) return false;
        Routed([&] { m_events->ButtonPressed(WizardButton::Cancel); });
        return true;
    case WM_HELP: RunHelpCommand(); return true;
    default: return false;
    }
}

// F1 and the Help button reach the application's command map.
void Win32SheetBackend::RunHelpCommand() {
    Routed([] {
        if (CWinApp* application = CWinApp::Current()) application->OnCommand(kHelpCommand);
    });
}

// A button that is disabled or hidden does nothing, whoever sends its command.
bool Win32SheetBackend::PressButtonIfEnabled(int buttonId, WizardButton button) {
    const HWND control = GetDlgItem(m_window, buttonId);
    if (control && IsWindowEnabled(control) && IsWindowVisible(control))
        Routed([&] { m_events->ButtonPressed(button); });
    return true;
}

INT_PTR CALLBACK Win32SheetBackend::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* slot = reinterpret_cast<PageSlot*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(slot));
        slot->backend->OnPageCreated(*slot, window);
        return TRUE;
    }
    auto* slot = reinterpret_cast<PageSlot*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!slot) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom != slot->backend->m_window) return FALSE;
        // The sheet runs the leave check and the activation itself: every
        // notification is accepted, and comctl32's own moves are refused.
        LONG_PTR answer = 0;
        if (header->code == static_cast<UINT>(PSN_WIZBACK) || header->code == static_cast<UINT>(PSN_WIZNEXT))
            answer = -1;
        else if (header->code == static_cast<UINT>(PSN_WIZFINISH))
            answer = TRUE;
        SetWindowLongPtrW(window, DWLP_MSGRESULT, answer);
        return TRUE;
    }
    case WM_COMMAND:
        if (!lParam) return FALSE;
        slot->backend->Routed([&] {
            slot->backend->m_events->PageCommand(*slot->page, LOWORD(wParam), HIWORD(wParam));
        });
        return TRUE;
    case WM_DESTROY:
        slot->backend->OnPageDestroyed(*slot);
        SetWindowLongPtrW(window, DWLP_USER, 0);
        return FALSE;
    default: return FALSE;
    }
}

void Win32SheetBackend::OnPageCreated(PageSlot& slot, HWND window) {
    slot.window.Attach(window);
    Routed([&] { m_events->PageWindowCreated(*slot.page, slot.window); });
}

// A window of a page that has been added again since may be destroyed late;
// it no longer stands for the page then.
void Win32SheetBackend::OnPageDestroyed(PageSlot& slot) {
    if (slot.page->GetWindow() == &slot.window) m_events->PageWindowDestroyed(*slot.page);
    slot.window.Attach(nullptr);
}

}  // namespace kestrova
