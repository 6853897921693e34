#pragma once
// Drives the wizard's windows from a test, by messages, as a person would:
// from another process (the real program) or from another thread of the
// test's own process. Every wait has a deadline, since a modal box that
// nobody answers blocks its window for ever. Texts are UTF-8, typed and read
// through the wide-character messages, so any script reaches the windows.

#include "framework/win32/Win32Api.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

namespace e2e {

using Wait = std::chrono::milliseconds;
constexpr Wait kDefaultWait{20000};

// Polls condition until it holds; false when the wait ran out first.
bool WaitUntil(const std::function<bool()>& condition, Wait wait = kDefaultWait);

// The folder of the running test program, ending in a backslash.
std::string ThisProgramFolder();

// A program started for a test. Killed when the object goes, should it still run.
class LaunchedProgram {
public:
    explicit LaunchedProgram(const std::string& path);
    ~LaunchedProgram();
    LaunchedProgram(const LaunchedProgram&) = delete;
    LaunchedProgram& operator=(const LaunchedProgram&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    bool WaitForExit(Wait wait = kDefaultWait);
    void Kill();

private:
    PROCESS_INFORMATION m_process{};
};

struct MessageBoxSeen {
    HWND window = nullptr;
    std::string caption;
    std::string text;  // the longest static text
};

class WindowDriver {
public:
    explicit WindowDriver(DWORD processId) : m_processId(processId) {}

    // The wizard sheet: the process's top-level dialog that has a current page.
    HWND WaitForSheet(Wait wait = kDefaultWait);
    HWND Sheet() const { return m_sheet; }
    HWND CurrentPage() const;
    // Waits until the current page holds the control: the page is known by its controls.
    bool WaitForPageWith(int controlId, Wait wait = kDefaultWait);
    // The number of pages in the sheet's list.
    int PageCount() const;

    // Controls of the current page.
    HWND Control(int controlId) const;
    std::string Text(int controlId) const;
    void SetText(int controlId, const std::string& text);
    // Types the text at the end of the edit box's text, one character at a
    // time, as the keyboard would; returns once the page has handled them.
    void TypeKeys(int controlId, const std::string& text);
    bool IsEnabled(int controlId) const;
    // Posted: the click may open a modal box.
    void Click(int controlId);

    // Combo boxes of the current page, read through the wide-character messages.
    std::vector<std::string> ComboItems(int controlId) const;
    // Selects as a person's click would: the page hears of the change.
    void ChooseComboItem(int controlId, int index);

    // The wizard buttons: Back 0x3023, Next 0x3024, Finish 0x3025, Cancel IDCANCEL.
    bool IsButtonEnabled(int buttonId) const;
    bool IsButtonShown(int buttonId) const;
    // Sent, and returns once the sheet has handled it; false when that took
    // longer than the wait (a modal box opened, say).
    bool Press(int buttonId, Wait wait = kDefaultWait);
    // Posted, for a press that opens a modal box.
    void PressLater(int buttonId);

    // A message box of the process: a top-level dialog other than the sheet
    // and the file dialogs.
    std::optional<MessageBoxSeen> WaitForMessageBox(Wait wait = kDefaultWait);
    std::optional<MessageBoxSeen> FindMessageBox() const;
    // Answers with the button's id (IDOK, IDYES, IDNO) and waits until the box has gone.
    bool Answer(const MessageBoxSeen& box, int buttonId, Wait wait = kDefaultWait);
    // Answers with the Enter key, pressed where the box has put the keyboard
    // focus, and waits until the box has gone.
    bool AnswerWithEnter(const MessageBoxSeen& box, Wait wait = kDefaultWait);

    // The common Open or Save As dialog of the process.
    HWND WaitForFileDialog(Wait wait = kDefaultWait);
    // Types the path into the file name box and confirms it.
    void ChooseFile(HWND dialog, const std::string& path);
    void CancelFileDialog(HWND dialog);

private:
    std::vector<HWND> TopLevelDialogs() const;

    DWORD m_processId;
    HWND m_sheet = nullptr;
};

// Text of a window of any process, through WM_GETTEXT.
std::string WindowText(HWND window);
// Items of a combo box of any process, through the wide-character messages:
// the ANSI ones come back cut short across processes under Wine.
std::vector<std::string> ComboItems(HWND combo);

// The file type box of the common file dialogs (cmb1).
constexpr int kFileTypeCombo = 1136;

}  // namespace e2e

}  // namespace kestrova
