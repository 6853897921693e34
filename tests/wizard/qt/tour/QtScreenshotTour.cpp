// Not a test: walks the Qt wizard through a whole conversion of the sample
// files and saves a picture of the wizard on each of its six pages, for
// scripts/screenshots-linux.sh. The pictures are the window's contents: the
// title bar is the desktop's own.
//
// Usage: kestrova_qt_screenshot_tour SAMPLE_FOLDER PICTURE_FOLDER

#include <gtest/gtest.h>

#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <string>

#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

constexpr int kCustomRaceIndex = 11;

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(QtScreenshotTour, PicturesEachPageOfAConversionOfTheSampleFiles) {
    const std::string samples = Setting("KESTROVA_SAMPLES");
    const std::string pictures = Setting("KESTROVA_PICTURES");
    if (samples.empty() || pictures.empty()) GTEST_SKIP() << "KESTROVA_SAMPLES and KESTROVA_PICTURES name the folders";

    FakeLinuxHome home;
    LinuxFolderLookup folders(LinuxEnvironment{home.Home(), ""});
    QtWizardSession wizard(folders);
    const auto shot = [&](const char* name) {
        const QString path = QString::fromStdString(pictures + "/" + name + ".png");
        EXPECT_TRUE(wizard.Sheet().grab().save(path)) << path.toStdString();
    };
    wizard.Run([&] {
        wizard.Type(IDC_FACEGEN_PATH, samples + "/sample-face.fg");
        shot("linux-page-103-facegen");
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_EXPORT_JPG);
        shot("linux-page-104-texture");
        wizard.Press(WizardButton::Next);

        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, samples + "/kestrova-highlander.esp");
        shot("linux-page-105-race");
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SETTINGS);

        wizard.Click(IDC_SHAPE_ALLOW_RACIAL);
        shot("linux-page-108-shape-tone");
        wizard.Press(WizardButton::Next);

        wizard.Type(IDC_SAVE_PATH, samples + "/sample-save.ess");
        shot("linux-page-106-save");
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        shot("linux-page-107-result");
        wizard.Press(WizardButton::Finish);
    });
}

}  // namespace

}  // namespace kestrova
