// The wizard's frame in Qt widgets: title, minimize button and icon, the
// buttons each page asks for, Enter on the default button, and the ways of
// cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPushButton>

#include "framework/UiConstants.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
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

// One page window shown in the frame, the current one, with the keyboard in
// the given control of it.
::testing::AssertionResult ShowsOnePageFocusedOn(QtWizardSession& wizard, int page, int focusedId) {
    if (wizard.PageTemplate() != page) return ::testing::AssertionFailure() << "on page " << wizard.PageTemplate();
    int shown = 0;
    for (QtDialogWindow* window :
         wizard.Sheet().PageArea()->findChildren<QtDialogWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (window->isVisible()) ++shown;
    if (shown != 1 || !wizard.Page().isVisible())
        return ::testing::AssertionFailure() << shown << " pages shown on page " << page;
    QWidget* control = wizard.Page().Item(focusedId);
    QWidget* focus = QApplication::focusWidget();
    // A drop-down list's text field is part of it.
    if (!control || !focus || (focus != control && !control->isAncestorOf(focus)))
        return ::testing::AssertionFailure()
               << "the keyboard is in " << (focus ? focus->objectName().toStdString() : "nothing") << " on page "
               << page << ", not in control " << focusedId;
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

TEST_F(QtSheetFrameTest, ShowsOnePageAfterNextAndAfterBackWithTheKeyboardInItsFirstTabStop) {
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1), Bytes(8, 0xD8)));
    const std::string plugin = dir.Path("race.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(2))}));
    const std::string save = dir.Path("save.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_OPEN_FG, IDC_FACEGEN_PATH));
        wizard.Type(IDC_FACEGEN_PATH, face);
        // The keyboard left in the page's second control, then Next clicked.
        wizard.PressKey(Qt::Key_Tab);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_OPEN_FG, IDC_BROWSE_FACEGEN));
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_EXPORT_JPG, IDC_EXPORT_TEXTURE));
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_SELECT_RACE, IDC_RACE_LIST));
        wizard.Choose(IDC_RACE_LIST, 11);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_SETTINGS, IDC_SHAPE_KEEP));
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_SAVE_ESS, IDC_SAVE_PATH));
        // Back runs the page's leave check too.
        wizard.Type(IDC_SAVE_PATH, save);

        wizard.Press(WizardButton::Back);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_SETTINGS, IDC_SHAPE_KEEP));
        wizard.Press(WizardButton::Back);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_SELECT_RACE, IDC_RACE_LIST));
        wizard.Press(WizardButton::Back);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_EXPORT_JPG, IDC_EXPORT_TEXTURE));
        wizard.Press(WizardButton::Back);
        EXPECT_TRUE(ShowsOnePageFocusedOn(wizard, IDD_OPEN_FG, IDC_FACEGEN_PATH));
        wizard.Press(WizardButton::Cancel);
    });
    EXPECT_TRUE(wizard.boxes.empty());
}

}  // namespace

}  // namespace kestrova
