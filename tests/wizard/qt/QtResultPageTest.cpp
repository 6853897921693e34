// The result page's questions and refusals in the Qt wizard: each refusal
// sends the wizard back to the save file page, where the user can go on with
// another save game.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <filesystem>

#include "framework/UiConstants.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/posix/FileOpenCounter.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"
#include "tests/wizard/qt/support/QtWizardSession.h"

namespace kestrova {

namespace {

const char kCannotBackUp[] = "The program was unable to create a backup of your save file.\nDo you wish to continue?";
const char kRewrite[] = "There is already a backup of this file.\nDo you wish to rewrite it?";
constexpr int kCustomRaceIndex = 11;

class QtResultPageTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        WriteFileBytes(dir.Path(name), bytes);
        return dir.Path(name);
    }

    // From the face file to the save file page, with the custom race and both parts forced.
    void ReachSavePage() {
        wizard.Type(IDC_FACEGEN_PATH, Write("face.fg", BuildFaceGenFile(coefficients)));
        wizard.Press(WizardButton::Next);
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, Write("race.esp", BuildPlugin({RaceRecord("Kestrova Highlander", race)})));
        wizard.Press(WizardButton::Next);
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_SAVE_ESS);
    }

    // Back on the save file page, with Back and Next offered again.
    ::testing::AssertionResult BackOnSavePage() {
        if (wizard.PageTemplate() != IDD_SAVE_ESS)
            return ::testing::AssertionFailure() << "on page " << wizard.PageTemplate();
        if (!wizard.Button(WizardButton::Next).isVisible() || !wizard.Button(WizardButton::Next).isEnabled() ||
            !wizard.Button(WizardButton::Back).isEnabled())
            return ::testing::AssertionFailure() << "Back and Next are not both offered";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult LastBox(const std::string& text, const std::string& caption, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons) {
        if (wizard.boxes.empty()) return ::testing::AssertionFailure() << "no box";
        const SeenBox& box = wizard.boxes.back();
        if (box.text != text || box.caption != caption || box.icon != icon || box.buttons != buttons)
            return ::testing::AssertionFailure() << "box \"" << box.text << "\", caption \"" << box.caption << "\"";
        return ::testing::AssertionSuccess();
    }

    // The page's text runs on from the template's label before it, a space
    // apart, each label as wide as its text: no gap where they meet.
    ::testing::AssertionResult RunsOn(const std::string& start, int id) {
        const QtDialogWindow& page = wizard.Page();
        const QWidget* first = nullptr;
        for (const auto& [control, widget] : page.Controls())
            if (control.text == start) first = widget;
        const auto* label = qobject_cast<const QLabel*>(first);
        const auto* next = qobject_cast<const QLabel*>(page.Item(id));
        if (!label || !next) return ::testing::AssertionFailure() << "no labels \"" << start << "\" and " << id;
        const QFontMetrics metrics(page.font());
        const int gap = next->x() - (label->x() + metrics.horizontalAdvance(label->text()));
        const int space = metrics.horizontalAdvance(QLatin1Char(' '));
        if (next->y() != label->y() || gap < space - 1 || gap > space + 1)
            return ::testing::AssertionFailure() << "\"" << next->text().toStdString() << "\" begins " << gap
                                                 << " pixels after \"" << start << "\", a space is " << space;
        return ::testing::AssertionSuccess();
    }

    Bytes Patched() const {
        return WithFaceBlock(image, BlendedFace(spec.face, FaceGenValuesOf(coefficients), race, BlendMode::ForceFaceGen,
                                                BlendMode::ForceFaceGen));
    }

    TempDir dir;
    // A home without Steam or Wine: no game is found.
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
    QtWizardSession wizard{folders};
    const SaveGameSpec spec{"Kestrova Tern", 64, 1, SampleRaceValues(11)};
    const SaveGameImage image = BuildSaveGame(spec);
    const FaceCoefficients coefficients = SampleCoefficients(4);
    const FaceValues race = SampleRaceValues(3);
};

// Next on the save page reads the save game once, for its checks and both
// questions; the result page opens it once more and holds it from its check
// to the face written.
TEST_F(QtResultPageTest, NextOpensTheSaveOnceToCheckItAndOnceToConvertIt) {
    const std::string save = Write("save.ess", image.bytes);
    FileOpenCounter counter(save);
    if (!counter.Watching()) GTEST_SKIP() << "the system watches no file here";
    wizard.Run([&] {
        ReachSavePage();
        wizard.Type(IDC_SAVE_PATH, save);
        counter.Opens();  // the preview's, as the path was typed
        wizard.Press(WizardButton::Next);
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(counter.Opens(), 2);
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_TRUE(wizard.boxes.empty());
    EXPECT_EQ(ReadFileBytes(save), Patched());
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), image.bytes);
}

TEST_F(QtResultPageTest, EachRefusalReturnsToTheSavePageAndAnExistingBackupIsRewrittenOnYes) {
    // The player's name never comes again after the header.
    Bytes withoutFace = BuildSaveGameHeader("Kestrova Tern", 14);
    withoutFace.insert(withoutFace.end(), 2000, 0xEE);
    const std::string noFace = Write("noface.ess", withoutFace);
    // The name comes again too near the start for a face block before it.
    Bytes tooEarly = BuildSaveGameHeader("Kestrova Tern", 14);
    tooEarly.insert(tooEarly.end(), 10, 0xEE);
    AppendStoredName(tooEarly, "Kestrova Tern");
    AppendText(tooEarly, "NPC_");
    tooEarly.insert(tooEarly.end(), 600, 0xEE);
    const std::string cutShort = Write("early.ess", tooEarly);
    const std::string rewritten = Write("rewritten.ess", image.bytes);
    Write("rewritten.ess.kstrv_bak", Bytes(100, 0x42));

    // The first two have no structure to read: the save page asks whether to
    // write them by the player's name alone, and the user says Yes.
    wizard.Answer(ui::kAnswerYes);
    wizard.Answer(ui::kAnswerYes);
    wizard.Answer(ui::kAnswerYes);
    wizard.Run([&] {
        ReachSavePage();

        // No face block: the save game is untouched, the backup made stays.
        wizard.Type(IDC_SAVE_PATH, noFace);
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(
            LastBox("The necessary data was not found in this file.", "Error", QMessageBox::Critical, QMessageBox::Ok));
        ASSERT_TRUE(BackOnSavePage());

        // A file error in the patch is reported with the file's path; nothing
        // is written, and the backup made stays.
        wizard.Type(IDC_SAVE_PATH, cutShort);
        wizard.Press(WizardButton::Next);
        ASSERT_FALSE(wizard.boxes.empty());
        const std::string reported = "The operation could not be completed:\n" + cutShort + ": ";
        EXPECT_EQ(wizard.boxes.back().text.substr(0, reported.size()), reported);
        EXPECT_EQ(wizard.boxes.back().caption, "Error");
        EXPECT_EQ(wizard.boxes.back().icon, QMessageBox::Critical);
        ASSERT_TRUE(BackOnSavePage());

        wizard.Type(IDC_SAVE_PATH, rewritten);
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(
            LastBox(kRewrite, "Rewrite confirmation", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No));
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "been backed up as:\n");
        EXPECT_TRUE(RunsOn("Importing the FaceGen file into the Oblivion save file was", IDC_RESULT_TEXT));
        EXPECT_TRUE(RunsOn("Your orignial save file has", IDC_BACKUP_TEXT));
        wizard.Press(WizardButton::Finish);
    });
    ASSERT_EQ(wizard.boxes.size(), 5u);
    EXPECT_EQ(wizard.boxes[0].caption, "Damaged save file");
    EXPECT_EQ(wizard.boxes[2].caption, "Damaged save file");
    EXPECT_EQ(ReadFileBytes(noFace), withoutFace);
    EXPECT_EQ(ReadFileBytes(noFace + ".kstrv_bak"), withoutFace);
    EXPECT_EQ(ReadFileBytes(cutShort), tooEarly);
    EXPECT_EQ(ReadFileBytes(cutShort + ".kstrv_bak"), tooEarly);
    EXPECT_EQ(ReadFileBytes(rewritten), Patched());
    EXPECT_EQ(ReadFileBytes(rewritten + ".kstrv_bak"), image.bytes);
}

TEST_F(QtResultPageTest, GoesOnWithoutBackupOnlyWhenTheUserSaysSo) {
    // A folder stands where the backup would go.
    const std::string blocked = Write("blocked.ess", image.bytes);
    std::filesystem::create_directory(blocked + ".kstrv_bak");

    wizard.Answer(ui::kAnswerNo);
    wizard.Answer(ui::kAnswerYes);
    wizard.Run([&] {
        ReachSavePage();
        wizard.Type(IDC_SAVE_PATH, blocked);

        // The user stops: the save game is closed unwritten.
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(LastBox(kCannotBackUp, "Error", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No));
        ASSERT_TRUE(BackOnSavePage());
        EXPECT_EQ(ReadFileBytes(blocked), image.bytes);

        // The user goes on: the face is written without a backup.
        wizard.Press(WizardButton::Next);
        EXPECT_TRUE(LastBox(kCannotBackUp, "Error", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No));
        ASSERT_EQ(wizard.PageTemplate(), IDD_END);
        EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "not been backed up.");
        EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), "");
        EXPECT_TRUE(RunsOn("Your orignial save file has", IDC_BACKUP_TEXT));
        wizard.Press(WizardButton::Finish);
    });
    EXPECT_EQ(ReadFileBytes(blocked), Patched());
    EXPECT_TRUE(std::filesystem::is_directory(blocked + ".kstrv_bak"));
}

}  // namespace

}  // namespace kestrova
