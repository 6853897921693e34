#include "tests/e2e/support/WizardSession.h"

#include <commctrl.h>

#include "res/resource.h"

namespace kestrova {

namespace e2e {

namespace {

constexpr UINT kSyncTimeoutMs = 10000;

::testing::AssertionResult BoxMatches(const MessageBoxSeen& box, const std::string& text, bool wholeText,
                                      const std::string& caption) {
    const bool textMatches = wholeText ? box.text == text : box.text.compare(0, text.size(), text) == 0;
    if (textMatches && box.caption == caption) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message box \"" << box.caption << "\": \"" << box.text
                                         << "\", expected \"" << caption << "\": \"" << text
                                         << (wholeText ? "\"" : "...\"");
}

}  // namespace

WizardSession::WizardSession()
    : m_program(ThisProgramFolder() + KESTROVA_PROGRAM_PATH), m_driver(m_program.ProcessId()) {
    if (m_program.Started()) m_sheet = m_driver.WaitForSheet();
}

::testing::AssertionResult WizardSession::Opened() const {
    if (!m_program.Started()) return ::testing::AssertionFailure() << "the program did not start";
    if (!m_sheet) return ::testing::AssertionFailure() << "the wizard's sheet did not open";
    return ::testing::AssertionSuccess();
}

void WizardSession::Sync() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_sheet, WM_NULL, 0, 0, SMTO_NORMAL, kSyncTimeoutMs, &result);
}

::testing::AssertionResult WizardSession::OnPage(int pageControl) {
    if (m_driver.WaitForPageWith(pageControl)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the page with control " << pageControl << " did not come";
}

::testing::AssertionResult WizardSession::Move(int buttonId, int pageControl) {
    m_driver.PressLater(buttonId);
    std::optional<MessageBoxSeen> box;
    const bool arrived =
        WaitUntil([&] { return m_driver.Control(pageControl) != nullptr || (box = m_driver.FindMessageBox()); });
    if (box) {
        m_driver.Answer(*box, IDOK);
        return ::testing::AssertionFailure() << "instead of the page with control " << pageControl
                                             << ", a message box \"" << box->caption << "\": \"" << box->text
                                             << "\"";
    }
    if (!arrived) return ::testing::AssertionFailure() << "the page with control " << pageControl << " did not come";
    Sync();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WizardSession::Expect(const std::string& text, bool wholeText,
                                                 const std::string& caption, int answerId) {
    const std::optional<MessageBoxSeen> box = m_driver.WaitForMessageBox();
    if (!box) return ::testing::AssertionFailure() << "no message box came; expected \"" << text << "\"";
    const ::testing::AssertionResult matches = BoxMatches(*box, text, wholeText, caption);
    if (!m_driver.Answer(*box, answerId)) return ::testing::AssertionFailure() << "the message box did not close";
    return matches;
}

::testing::AssertionResult WizardSession::ExpectBox(const std::string& text, const std::string& caption,
                                                    int answerId) {
    return Expect(text, true, caption, answerId);
}

::testing::AssertionResult WizardSession::ExpectBoxStartingWith(const std::string& textStart,
                                                                const std::string& caption, int answerId) {
    return Expect(textStart, false, caption, answerId);
}

::testing::AssertionResult WizardSession::PressShowing(int buttonId, const std::string& text,
                                                       const std::string& caption, int answerId) {
    m_driver.PressLater(buttonId);
    return ExpectBox(text, caption, answerId);
}

::testing::AssertionResult WizardSession::Refused(int buttonId, const std::string& text) {
    const HWND page = m_driver.CurrentPage();
    ::testing::AssertionResult shown = PressShowing(buttonId, text, "Error", IDOK);
    if (!shown) return shown;
    Sync();
    if (const std::optional<MessageBoxSeen> other = m_driver.FindMessageBox()) {
        m_driver.Answer(*other, IDOK);
        return ::testing::AssertionFailure() << "a second message box \"" << other->text << "\"";
    }
    if (m_driver.CurrentPage() != page) return ::testing::AssertionFailure() << "the wizard left the page";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WizardSession::NextRefused(const std::string& text) { return Refused(kNextButton, text); }

::testing::AssertionResult WizardSession::BackRefused(const std::string& text) { return Refused(kBackButton, text); }

bool WizardSession::IsChecked(int controlId) const {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(m_driver.Control(controlId), BM_GETCHECK, 0, 0, SMTO_NORMAL, kSyncTimeoutMs, &state);
    return state == BST_CHECKED;
}

int WizardSession::ComboSelection(int controlId) const {
    DWORD_PTR selection = 0;
    SendMessageTimeoutW(m_driver.Control(controlId), CB_GETCURSEL, 0, 0, SMTO_NORMAL, kSyncTimeoutMs, &selection);
    return static_cast<int>(static_cast<LRESULT>(selection));
}

// Sent rather than posted: a posted click may still wait in the queue after
// Sync's message has been answered, and the test would read the old state.
void WizardSession::Click(int controlId) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_driver.Control(controlId), BM_CLICK, 0, 0, SMTO_NORMAL, kSyncTimeoutMs, &result);
}

::testing::AssertionResult WizardSession::ChooseFileThrough(int buttonId, const std::string& path) {
    m_driver.Click(buttonId);
    const HWND dialog = m_driver.WaitForFileDialog();
    if (!dialog) return ::testing::AssertionFailure() << "no file dialog came";
    m_driver.ChooseFile(dialog, path);
    if (!WaitUntil([&] { return !IsWindow(dialog); }))
        return ::testing::AssertionFailure() << "the file dialog did not close";
    Sync();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WizardSession::ButtonEnabled(int buttonId, bool enabled) {
    if (WaitUntil([&] { return m_driver.IsButtonEnabled(buttonId) == enabled; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "button " << buttonId << (enabled ? " stays disabled" : " stays enabled");
}

::testing::AssertionResult WizardSession::PageCount(int count) {
    if (WaitUntil([&] { return m_driver.PageCount() == count; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the sheet holds " << m_driver.PageCount() << " pages, expected "
                                         << count;
}

::testing::AssertionResult WizardSession::End(int buttonId) {
    m_driver.PressLater(buttonId);
    if (m_program.WaitForExit()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program did not end";
}

::testing::AssertionResult WizardSession::ToSavePage(const std::string& face, const std::string& raceName,
                                                     const std::string& plugin) {
    constexpr int kCustomRaceIndex = 11;  // the last item of the race list
    if (::testing::AssertionResult on = OnPage(IDC_FACEGEN_PATH); !on) return on;
    Type(IDC_FACEGEN_PATH, face);
    if (::testing::AssertionResult on = Next(IDC_RACE_LIST); !on) return on;
    m_driver.ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
    Type(IDC_CUSTOM_RACE_NAME, raceName);
    Type(IDC_CUSTOM_RACE_MOD, plugin);
    if (::testing::AssertionResult on = Next(IDC_SHAPE_KEEP); !on) return on;
    Click(IDC_SHAPE_ALLOW_RACIAL);
    return Next(IDC_SAVE_PATH);
}

}  // namespace e2e

}  // namespace kestrova
