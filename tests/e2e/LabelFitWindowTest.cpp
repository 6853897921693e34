// Every label of the wizard's six pages, and of the sheet around them, fits
// inside its control in the font the control draws with. The wizard is built
// in this process from the program's own templates, so that its windows'
// fonts can be measured here, and walked through a whole conversion: each page
// shows its labels as the user sees them, the result page's included.

#include "framework/win32/Win32Api.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"
#include "res/resource.h"
#include "tests/e2e/support/DrivenSheet.h"
#include "tests/e2e/support/LabelFit.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

namespace kestrova {

namespace {

using namespace e2e;

constexpr int kNext = 0x3024;
constexpr int kFinish = 0x3025;
constexpr int kCustomRaceIndex = 11;

// Presses the button and waits for the page that holds the control; a message
// box on the way is answered and reported.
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

void ExpectLabelsFit(WindowDriver& driver, const char* page) {
    EXPECT_EQ(FontFaceOf(driver.CurrentPage()), "MS Sans Serif") << page;
    EXPECT_EQ(LabelsThatDoNotFit(driver.Sheet()), std::vector<std::string>{}) << page;
}

TEST(LabelFitWindowTest, EveryLabelOfEveryPageFitsItsControl) {
    TempDir dir;
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1), Bytes(64, 0xD8)));
    const std::string plugin = dir.Path("highlander.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(7))}));
    const std::string save = dir.Path("save.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ConversionState state;
    WindowsRegistry registry;
    FolderLookup folders(registry);
    CWizard wizard(state, folders);
    std::vector<std::string> pagesSeen;
    RunDriven(wizard, [&](WindowDriver& driver) {
        const auto check = [&](const char* page) {
            ExpectLabelsFit(driver, page);
            pagesSeen.push_back(page);
        };
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        driver.SetText(IDC_FACEGEN_PATH, face);
        check("FaceGen file");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_EXPORT_TEXTURE));
        check("texture");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_RACE_LIST));
        driver.ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
        driver.SetText(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        driver.SetText(IDC_CUSTOM_RACE_MOD, plugin);
        check("race");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_SHAPE_KEEP));
        check("shape and tone");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_SAVE_PATH));
        driver.SetText(IDC_SAVE_PATH, save);
        check("save file");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_RESULT_TEXT));
        EXPECT_EQ(driver.Text(IDC_RESULT_TEXT), "successfull.");
        check("result");
        ASSERT_TRUE(WaitForButton(driver, kFinish));
        driver.Press(kFinish);
    });
    EXPECT_EQ(pagesSeen.size(), 6u);
}

}  // namespace

}  // namespace kestrova
