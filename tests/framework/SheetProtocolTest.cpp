// The page protocol of our sheet: what every page of the wizard relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files/FileError.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "framework/UiConstants.h"
#include "tests/framework/fakes/FakeSheetBackend.h"

namespace kestrova {

namespace {

class ScriptedPage : public CPropertyPage {
public:
    explicit ScriptedPage(int templateId) : CPropertyPage(templateId) {}

    std::function<bool()> leave = [] { return true; };
    std::function<bool()> next = [] { return true; };
    std::function<bool()> activate = [] { return true; };
    std::function<void()> command = [] {};
    int windowsInitialised = 0;
    int activations = 0;
    int leaves = 0;
    std::vector<std::string> calls;  // the leave handlers, in the order they ran

    bool OnInitDialog() override {
        ++windowsInitialised;
        return CPropertyPage::OnInitDialog();
    }
    bool OnSetActive() override {
        ++activations;
        CPropertyPage::OnSetActive();
        GetParentSheet()->SetWizardButtons(ui::kWizardBack | ui::kWizardNext | ui::kWizardFinish);
        return activate();
    }
    bool OnKillActive() override {
        ++leaves;
        calls.push_back("OnKillActive");
        return leave() && CPropertyPage::OnKillActive();
    }
    bool OnWizardNext() override {
        calls.push_back("OnWizardNext");
        return next();
    }
    bool OnCommand(int, int) override {
        command();
        return true;
    }
};

class SheetProtocolTest : public testing::Test {
protected:
    SheetProtocolTest() : sheet("Sheet") {
        sheet.SetWizardMode();
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        sheet.AddPage(&third);
    }

    CPropertySheet sheet;
    ScriptedPage first{103};
    ScriptedPage second{104};
    ScriptedPage third{105};
    FakeSheetBackend ui;
};

struct MoveCase {
    WizardButton button;
    bool accept;
    int expectedTemplate;
};

class LeaveCheckTest : public SheetProtocolTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(LeaveCheckTest, RunsBeforeEveryMoveAndMayKeepThePage) {
    const MoveCase c = GetParam();
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), 104);
        second.leave = [&] { return c.accept; };
        const int leftBefore = second.leaves;
        ui.Press(c.button);
        EXPECT_EQ(second.leaves, leftBefore + 1);
        EXPECT_EQ(ui.CurrentTemplate(), c.expectedTemplate);
    });
}

INSTANTIATE_TEST_SUITE_P(Moves, LeaveCheckTest,
                         testing::Values(MoveCase{WizardButton::Next, true, 105},
                                         MoveCase{WizardButton::Next, false, 104},
                                         MoveCase{WizardButton::Back, true, 103},
                                         MoveCase{WizardButton::Back, false, 104}));

struct LastWordCase {
    const char* name;
    WizardButton button;
    bool leaveAccepts;
    bool nextAccepts;
    std::vector<std::string> expectedCalls;
    int expectedTemplate;
};

void PrintTo(const LastWordCase& c, std::ostream* out) { *out << c.name; }

class LastWordTest : public SheetProtocolTest, public testing::WithParamInterface<LastWordCase> {};

TEST_P(LastWordTest, NextAsksThePageAfterItsLeaveCheckAndMayBeKeptThere) {
    const LastWordCase& c = GetParam();
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), 104);
        second.leave = [&] { return c.leaveAccepts; };
        second.next = [&] { return c.nextAccepts; };
        ui.Press(c.button);
        EXPECT_EQ(second.calls, c.expectedCalls);
        EXPECT_EQ(ui.CurrentTemplate(), c.expectedTemplate);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Moves, LastWordTest,
    testing::Values(
        LastWordCase{"NextBothAccept", WizardButton::Next, true, true, {"OnKillActive", "OnWizardNext"}, 105},
        LastWordCase{"NextLastWordRefuses", WizardButton::Next, true, false, {"OnKillActive", "OnWizardNext"}, 104},
        LastWordCase{"NextLeaveCheckRefuses", WizardButton::Next, false, true, {"OnKillActive"}, 104},
        LastWordCase{"BackIsNotAsked", WizardButton::Back, true, false, {"OnKillActive"}, 103}),
    [](const testing::TestParamInfo<LastWordCase>& info) { return std::string(info.param.name); });

TEST_F(SheetProtocolTest, ErrorInTheLastWordOnNextIsReportedAndKeepsThePage) {
    second.next = []() -> bool { throw FileError("C:\\save.ess", "The disk is full."); };
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), 104);
        EXPECT_EQ(ui.errors.size(), 1u);
    });
}

TEST(SheetProtocolGrowTest, PagesAddedByTheLeaveCheckAreReachable) {
    CPropertySheet sheet("Sheet");
    ScriptedPage first(103), second(104);
    sheet.AddPage(&first);
    first.leave = [&] {
        sheet.AddPage(&second);
        return true;
    };
    FakeSheetBackend ui;
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), 104);
        EXPECT_EQ(ui.PageTemplates(), (std::vector<int>{103, 104}));
    });
}

TEST_F(SheetProtocolTest, WindowLastsWhileThePageStaysInTheList) {
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ui.Press(WizardButton::Back);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(second.windowsInitialised, 1);
        EXPECT_EQ(second.activations, 2);
    });
}

TEST_F(SheetProtocolTest, RemovingAPageDestroysItsWindowAndAFreshOneIsMadeLater) {
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ui.Press(WizardButton::Back);
        sheet.RemovePage(&second);
        EXPECT_EQ(second.GetWindow(), nullptr);
        EXPECT_EQ(ui.PageTemplates(), (std::vector<int>{103, 105}));

        sheet.AddPage(&second);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), 105);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), 104);
        EXPECT_EQ(second.windowsInitialised, 2);
        EXPECT_EQ(ui.WindowsMade(104), 2);
    });
}

TEST_F(SheetProtocolTest, RefusedActivationSendsTheWizardBackToThePageLeft) {
    third.activate = [] { return false; };
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        const int before = second.activations;
        ui.Press(WizardButton::Next);
        EXPECT_EQ(third.activations, 1);
        EXPECT_EQ(ui.CurrentTemplate(), 104);
        EXPECT_EQ(second.activations, before + 1) << "the page returned to is activated again";
    });
}

TEST_F(SheetProtocolTest, ErrorInALeaveCheckIsReportedAndKeepsThePage) {
    second.leave = []() -> bool { throw FileError("C:\\save.ess", "The disk is full."); };
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), 104);
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_NE(ui.errors[0].find("C:\\save.ess"), std::string::npos);
        EXPECT_NE(ui.errors[0].find("The disk is full."), std::string::npos);
    });
}

TEST_F(SheetProtocolTest, ErrorInAnActivationIsReportedAndRefusesIt) {
    third.activate = []() -> bool { throw FileError("C:\\save.ess", "Access is denied."); };
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), 104);
        EXPECT_EQ(ui.errors.size(), 1u);
    });
}

TEST_F(SheetProtocolTest, ErrorInACommandIsReported) {
    first.command = [] { throw FileError("C:\\face.jpg", "Access is denied."); };
    ui.Run(sheet, [&] {
        ui.Click(1001);
        EXPECT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.CurrentTemplate(), 103);
    });
}

TEST_F(SheetProtocolTest, FinishAndCancelEndTheRun) {
    EXPECT_EQ(ui.Run(sheet, [&] { ui.Press(WizardButton::Finish); }), ui::kAnswerOk);
    FakeSheetBackend other;
    EXPECT_EQ(other.Run(sheet, [&] { other.Press(WizardButton::Cancel); }), ui::kAnswerCancel);
}

}  // namespace

}  // namespace kestrova
