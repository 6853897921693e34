#pragma once
// One run of the real wizard, driven as a person would: the program is started,
// its pages are walked with the sheet's buttons, and every message box on the
// way is read and answered. The program is killed when the session goes, so a
// test ends whatever the window does.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/WindowDriver.h"

namespace kestrova {

namespace e2e {

constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

class WizardSession {
public:
    // Starts the wizard (the build's own, found beside the test program) and waits for its sheet.
    WizardSession();

    ::testing::AssertionResult Opened() const;
    WindowDriver& Driver() { return m_driver; }

    // Presses the button and waits for the page that holds pageControl, with no
    // message box on the way (one that comes is answered and reported).
    ::testing::AssertionResult Next(int pageControl) { return Move(kNextButton, pageControl); }
    ::testing::AssertionResult Back(int pageControl) { return Move(kBackButton, pageControl); }

    // Presses the button and expects a message box of that text and caption,
    // answered with answerId.
    ::testing::AssertionResult PressShowing(int buttonId, const std::string& text, const std::string& caption,
                                            int answerId);
    // Expects a message box of that text and caption, already on its way, and answers it.
    ::testing::AssertionResult ExpectBox(const std::string& text, const std::string& caption, int answerId);
    // The same for a box whose text begins with textStart.
    ::testing::AssertionResult ExpectBoxStartingWith(const std::string& textStart, const std::string& caption,
                                                     int answerId);
    // Next refused with an error box: the box is answered and the wizard is
    // still on the same page, with no other box.
    ::testing::AssertionResult NextRefused(const std::string& text);
    ::testing::AssertionResult BackRefused(const std::string& text);

    // Waits until the page that holds pageControl is the current one.
    ::testing::AssertionResult OnPage(int pageControl);
    // Returns once the sheet's thread has handled everything sent before.
    void Sync();

    // Controls of the current page.
    void Type(int controlId, const std::string& text) { m_driver.SetText(controlId, text); }
    std::string Text(int controlId) const { return m_driver.Text(controlId); }
    bool IsChecked(int controlId) const;
    int ComboSelection(int controlId) const;
    // Clicks a radio button or a push button that opens no modal window, and
    // returns once the page has handled the click.
    void Click(int controlId);

    // Clicks the button that opens a file dialog, types the path into it and
    // confirms; false when no dialog came or it did not close.
    ::testing::AssertionResult ChooseFileThrough(int buttonId, const std::string& path);

    // Waits until the sheet's button has that state (button requests are posted).
    ::testing::AssertionResult ButtonEnabled(int buttonId, bool enabled);
    ::testing::AssertionResult PageCount(int count);

    // From the FaceGen page to the save file page: the face file (one without a
    // texture), the custom race raceName from plugin, the shape's racial values
    // allowed and the tone's FaceGen values forced.
    ::testing::AssertionResult ToSavePage(const std::string& face, const std::string& raceName,
                                          const std::string& plugin);

    // Presses Finish (or Cancel) and waits for the program to end.
    ::testing::AssertionResult Finish() { return End(kFinishButton); }
    ::testing::AssertionResult Cancel() { return End(IDCANCEL); }

private:
    ::testing::AssertionResult Expect(const std::string& text, bool wholeText, const std::string& caption,
                                      int answerId);
    ::testing::AssertionResult Move(int buttonId, int pageControl);
    ::testing::AssertionResult Refused(int buttonId, const std::string& text);
    ::testing::AssertionResult End(int buttonId);

    LaunchedProgram m_program;
    WindowDriver m_driver;
    HWND m_sheet = nullptr;
};

}  // namespace e2e

}  // namespace kestrova
