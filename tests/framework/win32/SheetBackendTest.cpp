// The sheet backend in real comctl32 windows: the page protocol holds however
// the stock sheet would have moved, page windows come and go with the list,
// and the page windows reach their controls and dialogs. The sheet runs on the
// test's main thread; a second thread drives it as a person would.

#include "framework/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/ImageFit.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "framework/UiConstants.h"
#include "res/resource.h"
#include "tests/e2e/support/DrivenSheet.h"
#include "tests/e2e/support/ShownPicture.h"
#include "tests/e2e/support/WindowDriver.h"

namespace kestrova {

namespace {

using e2e::Press;
using e2e::RunDriven;
using e2e::WaitForButton;

constexpr int kBack = 0x3023;
constexpr int kNext = 0x3024;
constexpr int kFinish = 0x3025;

using Log = std::vector<std::string>;

// A page that writes what happens to it into the log and runs the test's own steps.
class TestPage : public CPropertyPage {
public:
    TestPage(int templateId, std::string name, Log& log, unsigned buttons)
        : CPropertyPage(templateId), m_name(std::move(name)), m_log(log), m_buttons(buttons) {}

    std::function<void()> onInit;
    std::function<void()> onActivate;
    std::function<bool()> onLeave;
    std::function<bool()> acceptActivation;
    std::function<void(int)> onClick;
    std::function<void(int, int)> onNotify;  // every command, clicks included

    bool OnInitDialog() override {
        m_log.push_back(m_name + ".init");
        if (onInit) onInit();
        return CPropertyPage::OnInitDialog();
    }
    bool OnSetActive() override {
        m_log.push_back(m_name + ".activate");
        GetParentSheet()->SetWizardButtons(m_buttons);
        if (onActivate) onActivate();
        return acceptActivation ? acceptActivation() : true;
    }
    bool OnKillActive() override {
        m_log.push_back(m_name + ".leave");
        return onLeave ? onLeave() : true;
    }
    bool OnCommand(int id, int notifyCode) override {
        if (onNotify) onNotify(id, notifyCode);
        if (notifyCode != ui::kButtonClicked || !onClick) return false;
        onClick(id);
        return true;
    }

private:
    std::string m_name;
    Log& m_log;
    unsigned m_buttons;
};

class SheetBackendTest : public ::testing::Test {
protected:
    Log log;
    CPropertySheet sheet{"Backend test"};
    TestPage first{IDD_OPEN_FG, "first", log, ui::kWizardNext};
    TestPage second{IDD_EXPORT_JPG, "second", log, ui::kWizardBack | ui::kWizardNext};
    TestPage third{IDD_SELECT_RACE, "third", log, ui::kWizardBack | ui::kWizardNext};

    void SetUp() override {
        sheet.SetWizardMode();
        sheet.AddPage(&first);
    }
};

// The stock sheet under Wine does not move on Next from the last page and
// skips the leave check; here the check runs and the pages it adds are reached.
TEST_F(SheetBackendTest, NextFromTheOnlyPageRunsTheLeaveCheckAndReachesThePagesItAdded) {
    first.onLeave = [&] {
        sheet.AddPage(&second);
        sheet.AddPage(&third);
        return true;
    };
    const int result = RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        Press(driver, kNext);
        EXPECT_TRUE(driver.WaitForPageWith(IDC_EXPORT_TEXTURE));
        EXPECT_EQ(driver.PageCount(), 3);
        Press(driver, kBack);
        EXPECT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
    });
    EXPECT_EQ(result, ui::kAnswerCancel);
    EXPECT_EQ(log, (Log{"first.init", "first.activate", "first.leave", "second.init", "second.activate",
                        "second.leave", "first.activate"}));
}

TEST_F(SheetBackendTest, ARefusingLeaveCheckKeepsThePageOnBackAndOnNext) {
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    second.onLeave = [] { return false; };
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_EXPORT_TEXTURE));
        Press(driver, kBack);
        Press(driver, kNext);
        EXPECT_NE(driver.Control(IDC_EXPORT_TEXTURE), nullptr);
    });
    EXPECT_EQ(log, (Log{"first.init", "first.activate", "first.leave", "second.init", "second.activate",
                        "second.leave", "second.leave"}));
}

// As the result page does when its conversion stops: the wizard goes back to
// the page it left, with that page's buttons.
TEST_F(SheetBackendTest, ARefusingActivationReturnsToThePageLeft) {
    TestPage refusing(IDD_END, "refusing", log, ui::kWizardFinish);
    refusing.acceptActivation = [&] {
        refusing.MessageBox("Stopped.", "Error", ui::kErrorOk);
        return false;
    };
    sheet.AddPage(&second);
    sheet.AddPage(&refusing);
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_EXPORT_TEXTURE));
        ASSERT_TRUE(WaitForButton(driver, kNext));
        driver.PressLater(kNext);
        const auto box = driver.WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "Stopped.");
        ASSERT_TRUE(driver.Answer(*box, IDOK));
        EXPECT_TRUE(driver.WaitForPageWith(IDC_EXPORT_TEXTURE));
        EXPECT_TRUE(e2e::WaitUntil([&] {
            return driver.IsButtonEnabled(kBack) && driver.IsButtonShown(kNext) && driver.IsButtonEnabled(kNext) &&
                   !driver.IsButtonShown(kFinish);
        }));
        EXPECT_TRUE(IsWindowVisible(driver.CurrentPage()));
    });
    EXPECT_EQ(log, (Log{"first.init", "first.activate", "first.leave", "second.init", "second.activate",
                        "second.leave", "refusing.init", "refusing.activate", "second.activate"}));
}

// As the FaceGen page does: its activation cuts the list back, its leave check extends it.
TEST_F(SheetBackendTest, PagesRemovedFromTheListLoseTheirWindowsAndComeBackFresh) {
    first.onActivate = [&] {
        sheet.RemovePage(&third);
        sheet.RemovePage(&second);
    };
    first.onLeave = [&] {
        sheet.AddPage(&second);
        sheet.AddPage(&third);
        return true;
    };
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        driver.SetText(IDC_FACEGEN_PATH, "kept for the whole run");
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_EXPORT_TEXTURE));
        const HWND secondWindow = driver.CurrentPage();
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_RACE_LIST));
        Press(driver, kBack);
        Press(driver, kBack);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        EXPECT_EQ(driver.PageCount(), 1);
        EXPECT_FALSE(IsWindow(secondWindow));
        EXPECT_EQ(driver.Text(IDC_FACEGEN_PATH), "kept for the whole run");
        Press(driver, kNext);
        EXPECT_TRUE(driver.WaitForPageWith(IDC_EXPORT_TEXTURE));
    });
    EXPECT_EQ(std::count(log.begin(), log.end(), "second.init"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "third.init"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first.init"), 1);
    EXPECT_EQ(first.GetWindow(), nullptr);
    EXPECT_EQ(second.GetWindow(), nullptr);
}

// A change of the list made while comctl32 is making a page's window waits
// until it is done: Wine's sheet otherwise files the new window under the
// page's old index and, on the next visit, makes a second one.
TEST(SheetBackendListChange, MadeWhileAPageWindowIsBeingCreatedTakesEffectAfterwards) {
    Log log;
    CPropertySheet sheet("Backend test", 2);
    TestPage first(IDD_OPEN_FG, "first", log, ui::kWizardNext);
    TestPage removed(IDD_EXPORT_JPG, "removed", log, ui::kWizardNext);
    TestPage started(IDD_SELECT_RACE, "started", log, ui::kWizardBack);
    started.onInit = [&] { sheet.RemovePage(&removed); };
    sheet.SetWizardMode();
    sheet.AddPage(&first);
    sheet.AddPage(&removed);
    sheet.AddPage(&started);
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_RACE_LIST));
        const HWND startedWindow = driver.CurrentPage();
        EXPECT_EQ(driver.PageCount(), 2);
        Press(driver, kBack);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_RACE_LIST));
        EXPECT_EQ(driver.CurrentPage(), startedWindow);
    });
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "started.init"), 1);
}

// The wizard has no OK or Apply button: Enter on a disabled default button
// sends OK, and neither it nor a pressed OK or Apply may end the run.
TEST_F(SheetBackendTest, OkAndApplyNeitherMoveNorEndTheRun) {
    const int result = RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        SendMessageW(driver.Sheet(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SendMessageW(driver.Sheet(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        SendMessageW(driver.Sheet(), PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        EXPECT_TRUE(IsWindow(driver.Sheet()));
        EXPECT_NE(driver.Control(IDC_FACEGEN_PATH), nullptr);
    });
    EXPECT_EQ(result, ui::kAnswerCancel);
    EXPECT_EQ(log, (Log{"first.init", "first.activate"}));
}

struct Ending {
    const char* name;
    UINT message;
    WPARAM wParam;
    int result;
};

class SheetBackendEnding : public ::testing::TestWithParam<Ending> {};

// A button that is not offered does nothing, whoever sends its command.
TEST_P(SheetBackendEnding, EndsTheRunWithItsResultAndIgnoresHiddenButtons) {
    Log log;
    CPropertySheet sheet("Backend test");
    TestPage last(IDD_END, "last", log, ui::kWizardFinish);
    sheet.SetWizardMode();
    sheet.AddPage(&last);
    const int result = RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(WaitForButton(driver, kFinish));
        EXPECT_FALSE(driver.IsButtonEnabled(kBack));
        ASSERT_TRUE(driver.Press(kNext));
        ASSERT_TRUE(driver.Press(kBack));
        PostMessageW(driver.Sheet(), GetParam().message, GetParam().wParam, 0);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(driver.Sheet()); }));
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(log, (Log{"last.init", "last.activate"}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, SheetBackendEnding,
                         ::testing::Values(Ending{"Finish", WM_COMMAND, kFinish, ui::kAnswerOk},
                                           Ending{"Cancel", WM_COMMAND, IDCANCEL, ui::kAnswerCancel},
                                           Ending{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, ui::kAnswerCancel},
                                           Ending{"PressFinish", PSM_PRESSBUTTON, PSBTN_FINISH, ui::kAnswerOk}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sheet that styles its window and sets its icons as the wizard does.
class StyledSheet : public CPropertySheet {
public:
    StyledSheet() : CPropertySheet("Backend test") { SetWizardMode(); }
    void PreSubclassWindow() override { ModifyStyle(WS_MINIMIZEBOX); }
    bool OnInitDialog() override {
        SetIcon(IDI_KESTROVA, true);
        SetIcon(IDI_KESTROVA, false);
        return true;
    }
};

TEST(SheetBackendWindow, TakesTheStyleAndTheIconsAndReportsErrorsInABox) {
    Log log;
    StyledSheet sheet;
    TestPage page(IDD_OPEN_FG, "page", log, ui::kWizardNext);
    page.onClick = [](int) { throw std::runtime_error("disk on fire"); };
    sheet.AddPage(&page);
    const auto programIcon = reinterpret_cast<LRESULT>(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KESTROVA)));
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_BROWSE_FACEGEN));
        EXPECT_NE(GetWindowLongPtrW(driver.Sheet(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
        EXPECT_NE(programIcon, 0);
        EXPECT_EQ(SendMessageW(driver.Sheet(), WM_GETICON, ICON_BIG, 0), programIcon);
        EXPECT_EQ(SendMessageW(driver.Sheet(), WM_GETICON, ICON_SMALL, 0), programIcon);

        driver.Click(IDC_BROWSE_FACEGEN);
        const auto box = driver.WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, "Error");
        EXPECT_NE(box->text.find("disk on fire"), std::string::npos) << box->text;
        EXPECT_TRUE(driver.Answer(*box, IDOK));
        EXPECT_NE(driver.Control(IDC_BROWSE_FACEGEN), nullptr);
    });
}

// The page's window as the page code uses it, on the real controls.
TEST_F(SheetBackendTest, PageWindowReachesItsControls) {
    const std::string longText(40000, 'x');
    std::string readBack;
    int added = -1, count = -1, selected = -1, missing = 0;
    bool checked = false, othersClear = false, enabledAfter = true;
    third.onInit = [&] {
        DialogWindow& window = *third.GetWindow();
        for (const char* item : {"Breton", "Imperial", "Imperial Guard"}) added = window.ComboAddString(IDC_RACE_LIST, item);
        count = window.ComboGetCount(IDC_RACE_LIST);
        selected = window.ComboSelectString(IDC_RACE_LIST, -1, "imp");
        missing = window.ComboSelectString(IDC_RACE_LIST, -1, "Nord");
        window.SetItemText(IDC_CUSTOM_RACE_NAME, longText);
        readBack = window.GetItemText(IDC_CUSTOM_RACE_NAME);
        window.EnableItem(IDC_BROWSE, true);
        window.EnableItem(IDC_BROWSE, false);
        enabledAfter = window.IsItemEnabled(IDC_BROWSE);
    };
    TestPage settings(IDD_SETTINGS, "settings", log, ui::kWizardBack);
    settings.onInit = [&] {
        DialogWindow& window = *settings.GetWindow();
        window.CheckRadioButton(IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, IDC_SHAPE_ALLOW_RACIAL);
        checked = window.IsButtonChecked(IDC_SHAPE_ALLOW_RACIAL);
        othersClear = !window.IsButtonChecked(IDC_SHAPE_KEEP) && !window.IsButtonChecked(IDC_SHAPE_FORCE_FACEGEN);
    };
    sheet.AddPage(&third);
    sheet.AddPage(&settings);
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_RACE_LIST));
        EXPECT_EQ(driver.ComboItems(IDC_RACE_LIST), (std::vector<std::string>{"Breton", "Imperial", "Imperial Guard"}));
        EXPECT_EQ(driver.Text(IDC_RACE_LIST), "Imperial");
        Press(driver, kNext);
        EXPECT_TRUE(driver.WaitForPageWith(IDC_SHAPE_KEEP));
    });
    EXPECT_EQ(added, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(readBack, longText);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(othersClear);
}

// A screenshot's size, with a different colour in every pixel.
RgbImage Gradient() {
    RgbImage image{256, 144, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                                     static_cast<std::uint8_t>((x + y) / 2)});
    return image;
}

RECT PlaceOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The save page's picture control: the picture as large as fits, its
// proportions kept, in a control that keeps its place and size; then none.
TEST_F(SheetBackendTest, APictureControlShowsThePictureFittedAndShowsNoneWhenCleared) {
    const RgbImage screenshot = Gradient();
    TestPage save(IDD_SAVE_ESS, "save", log, ui::kWizardBack);
    save.onInit = [&] { save.GetWindow()->SetItemImage(IDC_SAVE_SCREENSHOT, screenshot); };
    save.onClick = [&](int id) {
        if (id == IDC_BROWSE) save.GetWindow()->SetItemImage(IDC_SAVE_SCREENSHOT, RgbImage{});
    };
    sheet.AddPage(&save);
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_SAVE_SCREENSHOT));
        const HWND picture = driver.Control(IDC_SAVE_SCREENSHOT);
        // The dialog manager turns the size into pixels apart from the place.
        RECT expectedPlace{222, 52, 56, 30};
        MapDialogRect(driver.CurrentPage(), &expectedPlace);
        expectedPlace.right += expectedPlace.left;
        expectedPlace.bottom += expectedPlace.top;
        EXPECT_TRUE(PlaceOf(picture) == expectedPlace)
            << "the control keeps the template's place and size: " << Describe(PlaceOf(picture)) << ", not "
            << Describe(expectedPlace);
        RECT room{};
        GetClientRect(picture, &room);
        const RgbImage shown = e2e::ShownPicture(picture);
        const RgbImage expected = FittedInto(screenshot, room.right, room.bottom);
        ASSERT_FALSE(expected.IsEmpty());
        EXPECT_TRUE(expected.width == room.right || expected.height == room.bottom);
        EXPECT_EQ(shown.width, expected.width);
        EXPECT_EQ(shown.height, expected.height);
        EXPECT_TRUE(shown.pixels == expected.pixels) << "the pixels are the screenshot's, fitted";

        driver.Click(IDC_BROWSE);
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ShownPicture(picture).IsEmpty(); }));
        EXPECT_TRUE(PlaceOf(picture) == expectedPlace) << Describe(PlaceOf(picture));
    });
}

// Typed one key at a time or set whole, every change reaches the page.
TEST_F(SheetBackendTest, AnEditTellsItsPageOfEveryChangeOfItsText) {
    TestPage save(IDD_SAVE_ESS, "save", log, ui::kWizardBack);
    std::vector<std::pair<int, int>> changes;
    save.onNotify = [&](int id, int code) {
        if (code == ui::kEditChange) changes.emplace_back(id, code);
    };
    sheet.AddPage(&save);
    std::string typed;
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        Press(driver, kNext);
        ASSERT_TRUE(driver.WaitForPageWith(IDC_SAVE_PATH));
        driver.TypeKeys(IDC_SAVE_PATH, "ab");
        driver.SetText(IDC_SAVE_PATH, "C:\\Saves\\save 3.ess");
        typed = driver.Text(IDC_SAVE_PATH);
    });
    EXPECT_EQ(typed, "C:\\Saves\\save 3.ess");
    const std::pair<int, int> change{IDC_SAVE_PATH, ui::kEditChange};
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{change, change, change}));
}

// Browse, as the pages do it: the filter shows in the dialog and the chosen path comes back.
TEST_F(SheetBackendTest, FileDialogShowsTheFilterAndReturnsTheChosenPath) {
    std::vector<std::string> chosen;
    first.onClick = [&](int id) {
        if (id != IDC_BROWSE_FACEGEN) return;
        CFileDialog dialog(true, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt,
                           "FaceGen files (*.fg)|*.fg||", &first);
        dialog.SetInitialFolder("C:\\");
        if (dialog.DoModal() == ui::kAnswerOk) first.GetWindow()->SetItemText(IDC_FACEGEN_PATH, dialog.GetPathName());
    };
    RunDriven(sheet, [&](e2e::WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_BROWSE_FACEGEN));
        driver.Click(IDC_BROWSE_FACEGEN);
        const HWND dialog = driver.WaitForFileDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(e2e::ComboItems(GetDlgItem(dialog, e2e::kFileTypeCombo)),
                  std::vector<std::string>{"FaceGen files (*.fg)"});
        driver.ChooseFile(dialog, "C:\\no such folder\\face.fg");
        EXPECT_TRUE(e2e::WaitUntil([&] { return driver.Text(IDC_FACEGEN_PATH) == "C:\\no such folder\\face.fg"; }));

        driver.Click(IDC_BROWSE_FACEGEN);
        const HWND again = driver.WaitForFileDialog();
        ASSERT_NE(again, nullptr);
        driver.CancelFileDialog(again);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(again); }));
        EXPECT_EQ(driver.Text(IDC_FACEGEN_PATH), "C:\\no such folder\\face.fg");
    });
}

}  // namespace

}  // namespace kestrova
