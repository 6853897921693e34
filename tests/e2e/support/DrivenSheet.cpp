#include "tests/e2e/support/DrivenSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "framework/win32/Win32SheetBackend.h"

namespace kestrova {

namespace e2e {

int RunDriven(CPropertySheet& sheet, const std::function<void(WindowDriver&)>& drive) {
    Win32SheetBackend backend;
    std::thread driving([&] {
        WindowDriver driver(GetCurrentProcessId());
        if (!driver.WaitForSheet()) {
            ADD_FAILURE() << "the sheet did not open";
            return;
        }
        drive(driver);
        while (const auto box = driver.FindMessageBox()) {
            if (!driver.Answer(*box, IDOK)) {
                ADD_FAILURE() << "a message box would not close: " << box->text;
                break;
            }
        }
        if (IsWindow(driver.Sheet())) driver.PressLater(IDCANCEL);
    });
    const int result = sheet.DoModal(backend);
    driving.join();
    return result;
}

bool WaitForButton(WindowDriver& driver, int buttonId) {
    return WaitUntil([&] { return driver.IsButtonShown(buttonId) && driver.IsButtonEnabled(buttonId); });
}

void Press(WindowDriver& driver, int buttonId) {
    ASSERT_TRUE(WaitForButton(driver, buttonId)) << "button " << buttonId << " never enabled";
    ASSERT_TRUE(driver.Press(buttonId));
}

::testing::AssertionResult MoveTo(WindowDriver& driver, int buttonId, int control) {
    if (!WaitForButton(driver, buttonId))
        return ::testing::AssertionFailure() << "button " << buttonId << " never enabled";
    driver.PressLater(buttonId);
    std::optional<MessageBoxSeen> box;
    const bool arrived =
        WaitUntil([&] { return driver.Control(control) != nullptr || (box = driver.FindMessageBox()); });
    if (box) {
        driver.Answer(*box, IDOK);
        return ::testing::AssertionFailure() << "a message box \"" << box->caption << "\": " << box->text;
    }
    if (!arrived) return ::testing::AssertionFailure() << "the page with control " << control << " did not come";
    return ::testing::AssertionSuccess();
}

}  // namespace e2e

}  // namespace kestrova
