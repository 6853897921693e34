#pragma once
// A sheet of the test's own process, run modally on the calling thread while a
// second thread drives it as a person would.

#include <gtest/gtest.h>

#include <functional>

#include "framework/PropertySheet.h"
#include "tests/e2e/support/WindowDriver.h"

namespace kestrova {

namespace e2e {

// Runs the sheet modally while drive acts on it from another thread. However
// drive ends, open boxes are answered and the sheet is cancelled. Returns how
// the sheet closed.
int RunDriven(CPropertySheet& sheet, const std::function<void(WindowDriver&)>& drive);

// Waits until the wizard button is shown and enabled (button requests are posted).
bool WaitForButton(WindowDriver& driver, int buttonId);
// Presses a wizard button once the page's button request has taken effect.
void Press(WindowDriver& driver, int buttonId);
// Presses the button and waits for the page that holds the control; a message
// box on the way is answered and reported.
::testing::AssertionResult MoveTo(WindowDriver& driver, int buttonId, int control);

}  // namespace e2e

}  // namespace kestrova
