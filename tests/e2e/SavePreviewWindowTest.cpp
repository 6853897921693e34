// The save page's preview in the real windows: the wizard is built in this
// process from the program's own templates, so that the picture control's
// bitmap can be read back here, and walked to the save page. A path typed into
// the box one key at a time, and one chosen by Browse, shows the save game's
// line and its screenshot, fitted into the picture control (Kheros's save
// game, a German edition's and a generated one); a path that names
// no save game shows nothing; the save game is left closed for the conversion.

#include "framework/win32/Win32Api.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/ImageFit.h"
#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"
#include "res/resource.h"
#include "tests/e2e/support/DrivenSheet.h"
#include "tests/e2e/support/LabelFit.h"
#include "tests/e2e/support/ShownPicture.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SavePreviewSamples.h"
#include "tests/fixtures/TempDir.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

namespace kestrova {

namespace {

using namespace e2e;

constexpr int kNext = 0x3024;
constexpr int kFinish = 0x3025;
constexpr int kCustomRaceIndex = 11;

// The line, and the screenshot as large as fits the picture control, its
// proportions kept; the control keeps its size.
::testing::AssertionResult ShowsPreviewOf(WindowDriver& driver, const PreviewSample& sample) {
    const HWND picture = driver.Control(IDC_SAVE_SCREENSHOT);
    RECT room{};
    GetClientRect(picture, &room);
    const RgbImage expected =
        FittedInto(RgbImage{static_cast<int>(sample.width), static_cast<int>(sample.height), sample.pixels}, room.right,
                   room.bottom);
    RgbImage shown;
    std::string line;
    WaitUntil([&] {
        line = driver.Text(IDC_SAVE_SUMMARY);
        shown = ShownPicture(picture);
        return line == sample.summary && shown.pixels == expected.pixels;
    });
    if (line != sample.summary) return ::testing::AssertionFailure() << "the line reads \"" << line << "\"";
    if (shown.width != expected.width || shown.height != expected.height)
        return ::testing::AssertionFailure() << "the picture is " << shown.width << " x " << shown.height << ", not "
                                             << expected.width << " x " << expected.height;
    if (shown.pixels != expected.pixels) return ::testing::AssertionFailure() << "the picture's pixels differ";
    if (expected.width != room.right && expected.height != room.bottom)
        return ::testing::AssertionFailure() << "the picture fills neither side of its control";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsNothing(WindowDriver& driver) {
    const HWND picture = driver.Control(IDC_SAVE_SCREENSHOT);
    std::string line;
    const bool cleared = WaitUntil([&] {
        line = driver.Text(IDC_SAVE_SUMMARY);
        return line.empty() && ShownPicture(picture).IsEmpty();
    });
    if (cleared) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the line reads \"" << line << "\", and a picture is "
                                         << (ShownPicture(picture).IsEmpty() ? "not " : "") << "shown";
}

TEST(SavePreviewWindowTest, TypedAndBrowsedSaveGamesShowTheirLineAndScreenshot) {
    TempDir dir;
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1)));
    const std::string plugin = dir.Path("highlander.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(7))}));
    const PreviewSample real = RealSavePreview(dir);
    const PreviewSample generated = GeneratedSavePreview(dir, "Save 3.ess");
    const PreviewSample german = RealSavePreviewOf(dir, kRealSavePreviewFiles[3]);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ConversionState state;
    WindowsRegistry registry;
    FolderLookup folders(registry);
    CWizard wizard(state, folders);
    bool converted = false;
    RunDriven(wizard, [&](WindowDriver& driver) {
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        driver.SetText(IDC_FACEGEN_PATH, face);
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_RACE_LIST));
        driver.ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
        driver.SetText(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        driver.SetText(IDC_CUSTOM_RACE_MOD, plugin);
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_SHAPE_KEEP));
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_SAVE_PATH));
        EXPECT_TRUE(ShowsNothing(driver)) << "before anything is typed";

        driver.TypeKeys(IDC_SAVE_PATH, real.path);
        EXPECT_TRUE(ShowsPreviewOf(driver, real)) << "typed";
        EXPECT_EQ(LabelsThatDoNotFit(driver.Sheet()), std::vector<std::string>{});
        driver.TypeKeys(IDC_SAVE_PATH, "x");
        EXPECT_TRUE(ShowsNothing(driver)) << "typed on past the file's name";

        driver.Click(IDC_BROWSE);
        const HWND dialog = driver.WaitForFileDialog();
        ASSERT_NE(dialog, nullptr);
        driver.ChooseFile(dialog, generated.path);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        EXPECT_EQ(driver.Text(IDC_SAVE_PATH), generated.path);
        EXPECT_TRUE(ShowsPreviewOf(driver, generated)) << "after Browse";

        // A German edition's save game: an umlaut in its name and location, a
        // screenshot of 256 x 192, fitted by its height.
        driver.SetText(IDC_SAVE_PATH, "");
        EXPECT_TRUE(ShowsNothing(driver)) << "an empty box";
        driver.TypeKeys(IDC_SAVE_PATH, german.path);
        EXPECT_TRUE(ShowsPreviewOf(driver, german)) << "the German edition's";
        driver.SetText(IDC_SAVE_PATH, generated.path);
        EXPECT_TRUE(ShowsPreviewOf(driver, generated));

        // The preview closed the file: the conversion opens it.
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_RESULT_TEXT));
        converted = driver.Text(IDC_RESULT_TEXT) == "successfull.";
        ASSERT_TRUE(WaitForButton(driver, kFinish));
        driver.Press(kFinish);
    });
    EXPECT_TRUE(converted);
    EXPECT_EQ(state.saveFilePath, generated.path);
}

}  // namespace

}  // namespace kestrova
