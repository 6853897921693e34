// The Qt wizard's file dialogs: their titles, the filters the user reads, the
// folders they open in, Cancel, and the texture page's question before a file
// is replaced.
#include <gtest/gtest.h>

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

constexpr int kCustomRaceIndex = 11;

struct DialogCase {
    const char* name;
    int page;
    int button;
    int edit;  // 0: the button has no edit
    const char* title;
    bool saveDialog;
    const char* filter;  // the filters shown, one after the other, split at "\n"
};

QStringList FiltersOf(const char* filters) { return QString::fromUtf8(filters).split('\n'); }

const DialogCase kDialogs[] = {
    {"face file", IDD_OPEN_FG, IDC_BROWSE_FACEGEN, IDC_FACEGEN_PATH, "Open", false,
     "FaceGen files (*.fg)\nOblivion save files (*.ess;*.kstrv_bak)\nAll files (*.*)"},
    {"texture", IDD_EXPORT_JPG, IDC_EXPORT_TEXTURE, 0, "Save As", true, "JPEG files (*.jpg)"},
    {"plugin", IDD_SELECT_RACE, IDC_BROWSE, IDC_CUSTOM_RACE_MOD, "Open", false, "Oblivion plugin files (*.esp;*.esm)"},
    {"save game", IDD_SAVE_ESS, IDC_BROWSE, IDC_SAVE_PATH, "Open", false, "Oblivion save files (*.ess)"},
};

class QtFileDialogTest : public ::testing::Test {
protected:
    QtFileDialogTest() {
        WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1), texture));
        WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(2))}));
        // As on a Steam Deck: the game in a library on the SD card, Proton's
        // prefix of it on the internal drive.
        const std::string steam = home.Home() + "/.local/share/Steam";
        const std::string card = home.Drive("sdcard");
        FakeLinuxHome::Write(steam + "/steamapps/libraryfolders.vdf",
                             FakeLinuxHome::NewLibraryList({{steam, {}}, {card, {"22330"}}}));
        gameData = FakeLinuxHome::InstallGame(card) + "/Data";
        saves = FakeLinuxHome::MakeProtonSaves(steam);
    }

    // Goes on from the face file page to the page with that template.
    void ReachPage(QtWizardSession& wizard, int page) {
        if (page == IDD_OPEN_FG) return;
        wizard.Type(IDC_FACEGEN_PATH, face);
        wizard.Press(WizardButton::Next);
        if (page == IDD_EXPORT_JPG) return;
        wizard.Press(WizardButton::Next);
        wizard.Choose(IDC_RACE_LIST, kCustomRaceIndex);
        if (page == IDD_SELECT_RACE) return;
        wizard.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        wizard.Type(IDC_CUSTOM_RACE_MOD, plugin);
        wizard.Press(WizardButton::Next);
        wizard.Press(WizardButton::Next);
    }

    TempDir dir;
    const Bytes texture = Bytes(40, 0xD8);
    const std::string face = dir.Path("face.fg");
    const std::string plugin = dir.Path("race.esp");
    FakeLinuxHome home;
    LinuxFolderLookup folders{LinuxEnvironment{home.Home(), ""}};
    std::string gameData;
    std::string saves;
};

TEST_F(QtFileDialogTest, EachDialogShowsItsTitleAndFilterAndOpensInTheFolderLookedUp) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        QtWizardSession wizard(folders);
        wizard.CancelFileDialog();
        wizard.Run([&] {
            ReachPage(wizard, c.page);
            ASSERT_EQ(wizard.PageTemplate(), c.page);
            if (c.edit) wizard.Type(c.edit, "as typed");
            wizard.Click(c.button);
            // Cancel leaves the edit as it was.
            if (c.edit) EXPECT_EQ(wizard.Text(c.edit), "as typed");
            wizard.Press(WizardButton::Cancel);
        });
        ASSERT_EQ(wizard.fileDialogs.size(), 1u);
        const SeenFileDialog& dialog = wizard.fileDialogs[0];
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.saveDialog, c.saveDialog);
        EXPECT_EQ(dialog.filtersShown, FiltersOf(c.filter));
        if (c.button == IDC_BROWSE) EXPECT_EQ(dialog.folder, c.page == IDD_SELECT_RACE ? gameData : saves);
    }
}

TEST_F(QtFileDialogTest, TheTextureIsWrittenOverAFileOnlyWhenTheUserAgrees) {
    const std::string existing = dir.Path("face.jpg");
    WriteFileBytes(existing, Bytes(5, 0x11));
    QtWizardSession wizard(folders);
    // First No, then Cancel in the dialog still open; then Yes.
    wizard.ChooseFile(existing);
    wizard.Answer(ui::kAnswerNo);
    wizard.CancelFileDialog();
    wizard.ChooseFile(existing);
    wizard.Answer(ui::kAnswerYes);
    wizard.Run([&] {
        ReachPage(wizard, IDD_EXPORT_JPG);
        wizard.Click(IDC_EXPORT_TEXTURE);
        EXPECT_EQ(ReadFileBytes(existing), Bytes(5, 0x11));
        wizard.Click(IDC_EXPORT_TEXTURE);
        wizard.Press(WizardButton::Cancel);
    });
    ASSERT_EQ(wizard.boxes.size(), 2u);
    for (const SeenBox& box : wizard.boxes) {
        EXPECT_NE(box.text.find("face.jpg already exists."), std::string::npos) << box.text;
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_TRUE(wizard.fileDialogs[0].confirmsOverwrite);
    EXPECT_EQ(ReadFileBytes(existing), texture);
}

TEST_F(QtFileDialogTest, ANameTypedForAFileThatDoesNotExistIsTakenAndTheLeaveCheckReportsIt) {
    const std::string missing = dir.Path("missing.ess");
    QtWizardSession wizard(folders);
    wizard.Run([&] {
        ReachPage(wizard, IDD_SAVE_ESS);
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_BROWSE, missing));
        EXPECT_EQ(wizard.Text(IDC_SAVE_PATH), missing);
        EXPECT_TRUE(wizard.Refused(WizardButton::Next, "Unable to open file."));
        wizard.Press(WizardButton::Cancel);
    });
}

}  // namespace

}  // namespace kestrova
