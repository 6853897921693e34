// The wizard's frame in Qt widgets: title, minimize button and icon, the
// buttons each page asks for, Enter on the default button, and the ways of
// cancelling.
#include <gtest/gtest.h>

#include <QIcon>
#include <QPushButton>

#include "framework/UiConstants.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

struct ButtonState {
    bool back, next, finish;  // enabled; Finish shown in Next's place
};

::testing::AssertionResult ShowsButtons(QtWizardSession& wizard, ButtonState expected) {
    const bool back = wizard.Button(WizardButton::Back).isEnabled();
    const bool next = wizard.Button(WizardButton::Next).isVisible() && wizard.Button(WizardButton::Next).isEnabled();
    const bool finish = wizard.Button(WizardButton::Finish).isVisible();
    const bool nextShown = wizard.Button(WizardButton::Next).isVisible();
    if (back != expected.back || next != expected.next || finish != expected.finish || nextShown == finish ||
        !wizard.Button(WizardButton::Cancel).isEnabled())
        return ::testing::AssertionFailure() << "page " << wizard.PageTemplate() << ": back " << back << ", next "
                                             << next << ", finish " << finish << ", next shown " << nextShown;
    return ::testing::AssertionSuccess();
}

class QtSheetFrameTest : public ::testing::Test {
protected:
    // A home without Steam or Wine: no game is found.
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
    TempDir dir;
};

TEST_F(QtSheetFrameTest, OpensOnTheFaceGenPageWithTitleMinimizeButtonAndIcon) {
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        EXPECT_EQ(wizard.PageTemplate(), IDD_OPEN_FG);
        EXPECT_EQ(wizard.Sheet().windowTitle().toStdString(), "Kestrova Converter");
        EXPECT_TRUE(wizard.Sheet().windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(wizard.Sheet().windowFlags() & Qt::WindowMaximizeButtonHint);
        const QList<QSize> sizes = wizard.Sheet().windowIcon().availableSizes();
        for (int size : {16, 24, 32, 48}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        EXPECT_TRUE(ShowsButtons(wizard, {false, true, false}));
        EXPECT_EQ(wizard.Button(WizardButton::Back).text().toStdString(), "< &Back");
        EXPECT_EQ(wizard.Button(WizardButton::Next).text().toStdString(), "&Next >");
        // Back and Next side by side, Cancel after a gap.
        const QRect back = wizard.Button(WizardButton::Back).geometry();
        const QRect next = wizard.Button(WizardButton::Next).geometry();
        const QRect cancel = wizard.Button(WizardButton::Cancel).geometry();
        EXPECT_EQ(back.right() + 1, next.left());
        EXPECT_GT(cancel.left(), next.right() + 1);
        wizard.Press(WizardButton::Cancel);
    });
}

TEST_F(QtSheetFrameTest, ShowsTheButtonsEachPageAsksFor) {
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1), Bytes(8, 0xD8)));
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_EXPORT_JPG);
        EXPECT_TRUE(ShowsButtons(wizard, {true, true, false}));
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        EXPECT_TRUE(ShowsButtons(wizard, {true, true, false}));
        // The built-in race needs the game, which this system has no registry for.
        wizard.Press(WizardButton::Back);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        wizard.Choose(IDC_RACE_LIST, 11);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Anyone");
        wizard.Type(IDC_CUSTOM_RACE_MOD, dir.Path("missing.esp"));
        wizard.Press(WizardButton::Next);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        wizard.Press(WizardButton::Cancel);
    });
    ASSERT_EQ(wizard.boxes.size(), 2u);
    EXPECT_EQ(wizard.boxes[1].text, "Unable to open file: " + dir.Path("missing.esp"));
}

TEST_F(QtSheetFrameTest, EnterPressesNextAndDoesNothingWhileNextIsDisabled) {
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1)));
    const std::string plugin = dir.Path("race.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(2))}));
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
        wizard.Choose(IDC_RACE_LIST, 11);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        // Enter in the race list's text field too.
        wizard.Choose(IDC_RACE_LIST, 11);
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);

        // Both parts kept: Next is disabled, and Enter does nothing.
        wizard.Click(IDC_SHAPE_KEEP);
        wizard.Click(IDC_TONE_KEEP);
        EXPECT_TRUE(ShowsButtons(wizard, {true, false, false}));
        wizard.PressKey(Qt::Key_Return);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        EXPECT_TRUE(wizard.Sheet().isVisible());

        wizard.Click(IDC_TONE_FORCE_FACEGEN);
        EXPECT_TRUE(ShowsButtons(wizard, {true, true, false}));
        wizard.PressKey(Qt::Key_Return);
        EXPECT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        wizard.Press(WizardButton::Cancel);
    });
    EXPECT_TRUE(wizard.boxes.empty());
}

TEST_F(QtSheetFrameTest, EscapeAndTheCloseButtonCancelOnAnyPage) {
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1), Bytes(8, 0xD8)));
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close button");
        QtWizardSession wizard(folders);
        const int result = wizard.Run([&] {
            wizard.Type(IDC_FACEGEN_PATH, face);
            wizard.Press(WizardButton::Next);
            wizard.Press(WizardButton::Next);
            // The keyboard is in the race list's text field.
            ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
            if (byEscape) wizard.PressKey(Qt::Key_Escape);
            else wizard.CloseWindow();
            EXPECT_FALSE(wizard.Running());
        });
        EXPECT_EQ(result, ui::kAnswerCancel);
    }
}

}  // namespace

}  // namespace kestrova
