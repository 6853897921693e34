// The Qt wizard driven from the keyboard alone, where it must answer as the
// Windows wizard does: Enter on the result page presses Finish, the arrow keys
// move the choice within a group of radio buttons, and Tab goes on to the
// controls that the race typed into the race list has just enabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "framework/UiConstants.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

const char kRaceName[] = "Kestrova Highlander";

// The keyboard is in control id of the page (a drop-down list's text field
// counts as the list).
::testing::AssertionResult KeyboardIn(QtWizardSession& wizard, int id) {
    QWidget* control = wizard.Page().Item(id);
    QWidget* focus = QApplication::focusWidget();
    if (control && focus && (focus == control || control->isAncestorOf(focus))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the keyboard is in "
                                         << (focus ? focus->objectName().toStdString() : "nothing") << ", not in "
                                         << id;
}

// The one radio button of the group first..last that is checked.
::testing::AssertionResult Checked(QtWizardSession& wizard, int first, int last, int checked) {
    for (int id = first; id <= last; ++id)
        if (wizard.IsChecked(id) != (id == checked))
            return ::testing::AssertionFailure() << id << (wizard.IsChecked(id) ? " is" : " is not") << " checked";
    return ::testing::AssertionSuccess();
}

class QtKeyboardTest : public ::testing::Test {
protected:
    QtKeyboardTest() {
        WriteFileBytes(facePath, BuildFaceGenFile(coefficients));
        WriteFileBytes(pluginPath, BuildPlugin({RaceRecord("Kestrova Lowlander", SampleRaceValues(8)),
                                                RaceRecord(kRaceName, raceValues)}));
        WriteFileBytes(savePath, image.bytes);
    }

    // The FaceGen page by the keyboard: the path typed, then Enter.
    void LeaveFaceGenPage() {
        wizard.Type(IDC_FACEGEN_PATH, facePath);
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SELECT_RACE);
    }

    void ChooseCustomRace() {
        wizard.Choose(IDC_RACE_LIST, 11);
        wizard.Type(IDC_CUSTOM_RACE_NAME, kRaceName);
        wizard.Type(IDC_CUSTOM_RACE_MOD, pluginPath);
    }

    TempDir dir;
    // A home without Steam or Wine: no game is found.
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
    QtWizardSession wizard{folders};
    const FaceCoefficients coefficients = SampleCoefficients(6);
    const FaceValues raceValues = SampleRaceValues(3);
    const SaveGameSpec spec{"Kestrova Tern", 64, 1, SampleRaceValues(12)};
    const SaveGameImage image = BuildSaveGame(spec);
    const std::string facePath = dir.Path("face.fg");
    const std::string pluginPath = dir.Path("races.esp");
    const std::string savePath = dir.Path("save.ess");
};

}  // namespace

TEST_F(QtKeyboardTest, EnterOnTheResultPagePressesFinish) {
    const int result = wizard.Run([&] {
        LeaveFaceGenPage();
        ChooseCustomRace();
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        wizard.Type(IDC_SAVE_PATH, savePath);
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        ASSERT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");

        // The page has no control that takes the keyboard: the default button has it.
        EXPECT_EQ(QApplication::focusWidget(), &wizard.Button(WizardButton::Finish));
        EXPECT_TRUE(wizard.Button(WizardButton::Finish).isDefault());
        wizard.PressKey(Qt::Key_Return);
        EXPECT_FALSE(wizard.Running());
    });
    EXPECT_EQ(result, ui::kAnswerOk) << "closed by Cancel, not by Finish";
    EXPECT_TRUE(wizard.boxes.empty());
    EXPECT_EQ(ReadFileBytes(savePath),
              WithFaceBlock(image, BlendedFace(spec.face, FaceGenValuesOf(coefficients), raceValues,
                                               BlendMode::ForceFaceGen, BlendMode::ForceFaceGen)));
}

TEST_F(QtKeyboardTest, ArrowKeysMoveTheChoiceWithinItsGroupOfRadioButtons) {
    wizard.Run([&] {
        LeaveFaceGenPage();
        ChooseCustomRace();
        wizard.PressKey(Qt::Key_Return);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);
        // The keyboard starts in the first button, the choice on the last.
        ASSERT_TRUE(KeyboardIn(wizard, IDC_SHAPE_KEEP));
        ASSERT_TRUE(Checked(wizard, IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, IDC_SHAPE_FORCE_FACEGEN));

        struct Step {
            Qt::Key key;
            int button;  // where the keyboard and the choice go
            BlendMode shape;
        };
        // Down and Right go to the next button of the group, Up and Left to the
        // one before; past either end they go round within the group.
        const Step steps[] = {
            {Qt::Key_Down, IDC_SHAPE_ALLOW_RACIAL, BlendMode::AllowRacial},
            {Qt::Key_Right, IDC_SHAPE_FORCE_FACEGEN, BlendMode::ForceFaceGen},
            {Qt::Key_Down, IDC_SHAPE_KEEP, BlendMode::Keep},
            {Qt::Key_Up, IDC_SHAPE_FORCE_FACEGEN, BlendMode::ForceFaceGen},
            {Qt::Key_Left, IDC_SHAPE_ALLOW_RACIAL, BlendMode::AllowRacial},
            {Qt::Key_Up, IDC_SHAPE_KEEP, BlendMode::Keep},
            {Qt::Key_Up, IDC_SHAPE_FORCE_FACEGEN, BlendMode::ForceFaceGen},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE("to " + std::to_string(step.button));
            wizard.PressKey(step.key);
            EXPECT_TRUE(KeyboardIn(wizard, step.button));
            EXPECT_TRUE(Checked(wizard, IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, step.button));
            // The page heard the click and stored the choice.
            EXPECT_EQ(wizard.State().shapeMode, step.shape);
            // The other group is left alone.
            EXPECT_TRUE(Checked(wizard, IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, IDC_TONE_FORCE_FACEGEN));
            EXPECT_EQ(wizard.State().toneMode, BlendMode::ForceFaceGen);
            EXPECT_TRUE(wizard.Button(WizardButton::Next).isEnabled());
        }

        // Into the tone group, and both parts kept: the page takes Next away.
        wizard.PressKey(Qt::Key_Tab);
        ASSERT_TRUE(KeyboardIn(wizard, IDC_TONE_KEEP));
        wizard.PressKey(Qt::Key_Down);
        EXPECT_TRUE(Checked(wizard, IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, IDC_TONE_ALLOW_RACIAL));
        EXPECT_EQ(wizard.State().toneMode, BlendMode::AllowRacial);
        wizard.PressKey(Qt::Key_Up);
        EXPECT_TRUE(Checked(wizard, IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, IDC_TONE_KEEP));
        EXPECT_EQ(wizard.State().toneMode, BlendMode::Keep);
        EXPECT_TRUE(wizard.Button(WizardButton::Next).isEnabled());
        wizard.PressKey(Qt::Key_Backtab);
        ASSERT_TRUE(KeyboardIn(wizard, IDC_SHAPE_FORCE_FACEGEN));
        wizard.PressKey(Qt::Key_Down);
        EXPECT_TRUE(Checked(wizard, IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, IDC_SHAPE_KEEP));
        EXPECT_EQ(wizard.State().shapeMode, BlendMode::Keep);
        EXPECT_FALSE(wizard.Button(WizardButton::Next).isEnabled());
        wizard.Press(WizardButton::Cancel);
    });
    EXPECT_TRUE(wizard.boxes.empty());
}

TEST_F(QtKeyboardTest, TabAfterTypingCustomRaceGoesOnToTheFieldsItEnabled) {
    wizard.Run([&] {
        LeaveFaceGenPage();
        ASSERT_TRUE(KeyboardIn(wizard, IDC_RACE_LIST));
        wizard.Type(IDC_RACE_LIST, "Custom Race");
        wizard.PressKey(Qt::Key_Tab);
        EXPECT_TRUE(wizard.IsEnabled(IDC_CUSTOM_RACE_NAME));
        ASSERT_TRUE(KeyboardIn(wizard, IDC_CUSTOM_RACE_NAME));
        QTest::keyClicks(QApplication::focusWidget(), kRaceName);
        wizard.PressKey(Qt::Key_Tab);
        ASSERT_TRUE(KeyboardIn(wizard, IDC_CUSTOM_RACE_MOD));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(pluginPath));
        wizard.PressKey(Qt::Key_Tab);
        EXPECT_TRUE(KeyboardIn(wizard, IDC_BROWSE));
        wizard.PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &wizard.Button(WizardButton::Back));

        // Back runs the leave check: the typed race is looked up in the plugin typed.
        wizard.PressKey(Qt::Key_Space);
        EXPECT_EQ(wizard.PageTemplate(), IDD_OPEN_FG);
        wizard.Press(WizardButton::Cancel);
    });
    EXPECT_TRUE(wizard.boxes.empty());
    EXPECT_EQ(wizard.State().raceValues, raceValues);
}

}  // namespace kestrova
