// The save page's preview in the Qt wizard's widgets: a path typed into the box
// key by key, and one chosen by Browse, shows the save game's line and its
// screenshot as large as fits the picture, its proportions kept; a path that
// names no save game shows nothing; the save game is left closed for the
// conversion. With Kheros's save game, a German edition's (also cut short, its
// line marked as damaged) and a generated one.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <climits>

#include "framework/ImageFit.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SavePreviewSamples.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/qt/support/QtPixels.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

constexpr int kCustomRaceIndex = 11;

QLabel& Picture(QtWizardSession& wizard) { return *qobject_cast<QLabel*>(wizard.Page().Item(IDC_SAVE_SCREENSHOT)); }

::testing::AssertionResult ShowsPreviewOf(QtWizardSession& wizard, const PreviewSample& sample) {
    const std::string line = wizard.Text(IDC_SAVE_SUMMARY);
    if (line != sample.summary) return ::testing::AssertionFailure() << "the line reads \"" << line << "\"";
    // The line fits its control, broken at words as the label breaks it.
    auto& label = *qobject_cast<QLabel*>(wizard.Page().Item(IDC_SAVE_SUMMARY));
    const QFontMetrics metrics(label.font());
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, label.width(), INT_MAX), Qt::TextWordWrap, QString::fromStdString(line));
    if (wrapped.width() > label.width() || wrapped.height() > label.height())
        return ::testing::AssertionFailure() << "the line needs " << wrapped.width() << " x " << wrapped.height()
                                             << " pixels in " << label.width() << " x " << label.height();

    QLabel& picture = Picture(wizard);
    const qreal ratio = picture.devicePixelRatioF();
    const RgbImage expected =
        FittedInto(RgbImage{static_cast<int>(sample.width), static_cast<int>(sample.height), sample.pixels},
                   qRound(picture.width() * ratio), qRound(picture.height() * ratio));
    const RgbImage shown = PixelsOf(picture.pixmap());
    if (shown.width != expected.width || shown.height != expected.height)
        return ::testing::AssertionFailure() << "the picture is " << shown.width << " x " << shown.height << ", not "
                                             << expected.width << " x " << expected.height;
    if (shown.pixels != expected.pixels) return ::testing::AssertionFailure() << "the picture's pixels differ";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsNothing(QtWizardSession& wizard) {
    const std::string line = wizard.Text(IDC_SAVE_SUMMARY);
    if (!line.empty()) return ::testing::AssertionFailure() << "the line reads \"" << line << "\"";
    if (!Picture(wizard).pixmap().isNull()) return ::testing::AssertionFailure() << "a picture is shown";
    return ::testing::AssertionSuccess();
}

TEST(QtSavePreviewTest, TypedAndBrowsedSaveGamesShowTheirLineAndScreenshot) {
    TempDir dir;
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1)));
    const std::string plugin = dir.Path("race.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(2))}));
    const PreviewSample real = RealSavePreview(dir);
    const PreviewSample generated = GeneratedSavePreview(dir, "Save 3.ess");
    // Qt Test types ASCII only.
    const PreviewSample german = RealSavePreviewOf(dir, kRealSavePreviewFiles[3], "Save 3 - Da Fette Oasch.ess");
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
        EXPECT_TRUE(ShowsNothing(wizard)) << "before anything is typed";

        wizard.Type(IDC_SAVE_PATH, real.path);
        EXPECT_TRUE(ShowsPreviewOf(wizard, real)) << "typed";
        wizard.Type(IDC_SAVE_PATH, real.path + "x");
        EXPECT_TRUE(ShowsNothing(wizard)) << "typed on past the file's name";

        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, generated.path));
        EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), generated.path);
        EXPECT_TRUE(ShowsPreviewOf(wizard, generated)) << "after Browse";

        // A German edition's save game: an umlaut in its location, a
        // screenshot of 256 x 192, fitted by its height.
        wizard.Type(IDC_SAVE_PATH, german.path);
        EXPECT_TRUE(ShowsPreviewOf(wizard, german)) << "the German edition's";
        // The same cut short by a byte: its line, the longest, marked as damaged, still fits.
        PreviewSample damaged = german;
        damaged.path = dir.Path("Save 3 - damaged.ess");
        Bytes bytes = ReadFileBytes(german.path);
        bytes.pop_back();
        WriteFileBytes(damaged.path, bytes);
        damaged.summary += " (damaged)";
        wizard.Type(IDC_SAVE_PATH, damaged.path);
        EXPECT_TRUE(ShowsPreviewOf(wizard, damaged)) << "a damaged save";
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, generated.path));
        EXPECT_TRUE(ShowsPreviewOf(wizard, generated));

        // The preview closed the file: the conversion opens it.
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_EQ(wizard.State().saveFilePath, generated.path);
    EXPECT_TRUE(wizard.boxes.empty());
}

}  // namespace

}  // namespace kestrova
