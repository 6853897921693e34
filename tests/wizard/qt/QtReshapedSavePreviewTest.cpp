// The save page's preview in the Qt wizard's widgets, of Kheros's real save
// game reshaped at the reader's buffer edges: each path typed into the box
// shows the player's line and the screenshot, fitted into the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "framework/ImageFit.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/ReshapedRealSave.h"
#include "tests/fixtures/SavePreviewSamples.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/qt/support/QtPixels.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

constexpr int kCustomRaceIndex = 11;

TEST(QtReshapedSavePreviewTest, EverySaveAtTheBuffersEdgesShowsItsLineAndScreenshot) {
    TempDir dir;
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1)));
    const std::string plugin = dir.Path("race.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(2))}));
    const std::vector<ReshapedSave> saves = ReshapedKherosSaves();
    for (const ReshapedSave& save : saves) WriteFileBytes(dir.Path(save.name + ".ess"), save.bytes);
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};

    QtWizardSession wizard(folders);
    wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.Press(WizardButton::Next);
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        wizard.Press(WizardButton::Next);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
        auto& picture = *qobject_cast<QLabel*>(wizard.Page().Item(IDC_SAVE_SCREENSHOT));
        for (const ReshapedSave& save : saves) {
            SCOPED_TRACE(save.name);
            wizard.Type(IDC_SAVE_PATH, dir.Path(save.name + ".ess"));
            EXPECT_EQ(wizard.Text(IDC_SAVE_SUMMARY), kRealSavePreviewFiles[0].summary);
            const qreal ratio = picture.devicePixelRatioF();
            const RgbImage expected =
                FittedInto(RgbImage{static_cast<int>(save.width), static_cast<int>(save.height), save.pixels},
                           qRound(picture.width() * ratio), qRound(picture.height() * ratio));
            const RgbImage shown = PixelsOf(picture.pixmap());
            EXPECT_EQ(shown.width, expected.width);
            EXPECT_EQ(shown.height, expected.height);
            EXPECT_TRUE(shown.pixels == expected.pixels) << "the picture's pixels differ";
        }
        wizard.Press(WizardButton::Cancel);
    });
    for (const ReshapedSave& save : saves) EXPECT_EQ(ReadFileBytes(dir.Path(save.name + ".ess")), save.bytes);
}

}  // namespace

}  // namespace kestrova
