// The result page: backup, patch and what it shows, entered from the page before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/conversion/SaveFile.h"
#include "framework/PropertySheet.h"
#include "gamefolders/FolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/FileStatusOf.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/fakes/FakeSheetBackend.h"
#include "tests/gamefolders/fakes/FakeRegistry.h"
#include "wizard/BackNextPage.h"
#include "wizard/ConversionState.h"
#include "wizard/EndDlg.h"

namespace kestrova {

namespace {

// An old time stamp, whole seconds: 2006-03-20 12:00:00 UTC.
constexpr std::int64_t kOldTime = 1142856000;

struct Shown {
    int page = 0;
    std::string result, backup, backupName;  // controls 1012, 1013, 1021
};

class EndPageTest : public testing::Test {
protected:
    EndPageTest() {
        sheet.AddPage(&before);
        sheet.AddPage(&end);
        state.faceGenValues.fill(1.5f);
        state.raceValues.fill(0.25f);
    }

    // Writes the save game, dated kOldTime, and chooses it.
    void UseSaveGame(const Bytes& bytes, const std::string& path) {
        WriteFileBytes(path, bytes);
        FileStatus old;
        old.lastWriteTime = kOldTime;
        ApplyFileStatus(path, old);
        state.saveFilePath = path;
    }
    // In a folder "saves", separated by a backslash on every system (elsewhere
    // the backslash is part of the file's name).
    void UseSaveGame(const Bytes& bytes) {
        std::filesystem::create_directory(dir.Path("saves"));
        UseSaveGame(bytes, dir.Path("saves") + "\\save.ess");
    }

    // Presses Next on the page before the result page, once per entry.
    std::vector<Shown> Enter(int times = 1) {
        std::vector<Shown> shown;
        ui.Run(sheet, [&] {
            for (int i = 0; i < times; ++i) {
                ui.Press(WizardButton::Next);
                DialogWindow* window = end.GetWindow();
                shown.push_back({ui.CurrentTemplate(), window->GetItemText(IDC_RESULT_TEXT),
                                 window->GetItemText(IDC_BACKUP_TEXT), window->GetItemText(IDC_BACKUP_NAME)});
            }
        });
        return shown;
    }

    Bytes Patched(const SaveGameImage& image) const {
        FaceValues written;
        for (int i = 0; i < kFaceValueCount; ++i) written[i] = state.faceGenValues[i] - state.raceValues[i];
        Bytes bytes = image.bytes;
        const Bytes block = EncodeFaceBlock(written);
        std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(image.faceBlockOffset));
        return bytes;
    }

    TempDir dir;
    ConversionState state;
    CPropertySheet sheet{"Kestrova Exporter"};
    CBackNextPage before{IDD_SAVE_ESS};
    FakeRegistry registry;  // no game installed
    FolderLookup folders{registry};
    CEndDlg end{state, folders};
    FakeSheetBackend ui;
    const SaveGameImage save = BuildSaveGame();
};

const char kRewriteQuestion[] = "There is already a backup of this file.\nDo you wish to rewrite it?";
const char kGoOnQuestion[] = "The program was unable to create a backup of your save file.\nDo you wish to continue?";

TEST_F(EndPageTest, BacksUpThenWritesTheFaceAndOffersFinishAlone) {
    UseSaveGame(save.bytes);
    const std::vector<Shown> shown = Enter();
    EXPECT_EQ(shown[0].page, IDD_END);
    EXPECT_EQ(shown[0].result, "successfull.");
    EXPECT_EQ(shown[0].backup, "been backed up as:\n");
    EXPECT_EQ(shown[0].backupName, "save.ess.kstrv_bak");
    EXPECT_EQ(ui.Buttons(), ui::kWizardFinish);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ReadFileBytes(state.saveFilePath), Patched(save));
    EXPECT_EQ(ReadFileBytes(state.saveFilePath + ".kstrv_bak"), save.bytes);
    EXPECT_EQ(FileStatusOf(state.saveFilePath).lastWriteTime, kOldTime);
    EXPECT_EQ(FileStatusOf(state.saveFilePath + ".kstrv_bak").lastWriteTime, kOldTime);
}

class EndPageRewriteTest : public EndPageTest, public testing::WithParamInterface<bool> {};

TEST_P(EndPageRewriteTest, ExistingBackupIsRewrittenOnlyWhenTheUserAgrees) {
    const bool rewrite = GetParam();
    UseSaveGame(save.bytes);
    const std::string backup = state.saveFilePath + ".kstrv_bak";
    WriteFileBytes(backup, Bytes{7, 7, 7});
    ui.Answer(rewrite ? ui::kAnswerYes : ui::kAnswerNo);
    const Shown shown = Enter()[0];

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kRewriteQuestion);
    EXPECT_EQ(ui.boxes[0].caption, "Rewrite confirmation");
    EXPECT_EQ(ui.boxes[0].style, ui::kQuestionYesNo);
    EXPECT_EQ(shown.page, IDD_END);
    EXPECT_EQ(shown.result, "successfull.");
    EXPECT_EQ(shown.backup, rewrite ? "been backed up as:\n" : "not been backed up.");
    EXPECT_EQ(shown.backupName, rewrite ? "save.ess.kstrv_bak" : "");
    EXPECT_EQ(ReadFileBytes(backup), rewrite ? save.bytes : (Bytes{7, 7, 7}));
    EXPECT_EQ(ReadFileBytes(state.saveFilePath), Patched(save));
    EXPECT_EQ(FileStatusOf(backup).lastWriteTime, kOldTime) << "the backup gets the save game's times either way";
}

INSTANTIATE_TEST_SUITE_P(Answers, EndPageRewriteTest, testing::Bool());

#ifdef _WIN32
// On Windows only a backslash ends a folder's name, as the game's own paths have it.
TEST_F(EndPageTest, PathWithoutBackslashNamesTheWholePathInTheBackupName) {
    std::string path = dir.Path("save.ess");
    std::replace(path.begin(), path.end(), '\\', '/');
    UseSaveGame(save.bytes, path);
    EXPECT_EQ(Enter()[0].backupName, path + ".kstrv_bak");
}
#else
TEST_F(EndPageTest, ALinuxPathNamesOnlyTheFileInTheBackupName) {
    UseSaveGame(save.bytes, dir.Path("save.ess"));
    EXPECT_EQ(Enter()[0].backupName, "save.ess.kstrv_bak");
}
#endif

TEST_F(EndPageTest, SaveGameThatDoesNotOpenIsReportedAndRefused) {
    state.saveFilePath = dir.Path("gone.ess");
    const Shown shown = Enter()[0];
    EXPECT_EQ(shown.page, IDD_SAVE_ESS);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to open file: " + state.saveFilePath);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
    EXPECT_FALSE(std::filesystem::exists(state.saveFilePath + ".kstrv_bak"));
    EXPECT_EQ(ui.buttonRequests, (std::vector<unsigned>{3, ui::kWizardFinish, 3}));
}

TEST_F(EndPageTest, FaceNotFoundIsReportedRefusedAndTheSaveGameLeftClosedAndWhole) {
    state.nameAlone = NameAloneSearch::Allowed;  // as the save page leaves it after a Yes
    Bytes bytes = BuildSaveGameHeader("Kestrova Tern", 14);
    bytes.insert(bytes.end(), 700, 0xEE);
    UseSaveGame(bytes);
    const Shown shown = Enter()[0];
    EXPECT_EQ(shown.page, IDD_SAVE_ESS);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The necessary data was not found in this file.");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
    EXPECT_EQ(shown.result, "not successfull.");
    EXPECT_EQ(ReadFileBytes(state.saveFilePath), bytes);
    EXPECT_EQ(ReadFileBytes(state.saveFilePath + ".kstrv_bak"), bytes) << "the backup made remains";
    EXPECT_EQ(CheckSaveFile(state.saveFilePath), SaveCheckResult::Valid) << "the save game was closed";
}

// The save page lets a damaged save game through only with the name-alone
// search allowed; should one come without, nothing is written.
TEST_F(EndPageTest, DamagedSaveGameWithoutTheNameAloneAllowedIsReportedAndRefused) {
    Bytes bytes = save.bytes;
    ++bytes[bytes.size() - 12];  // the world spaces' count
    UseSaveGame(bytes);
    const Shown shown = Enter()[0];
    EXPECT_EQ(shown.page, IDD_SAVE_ESS);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "This save file is damaged: the world spaces do not end at the end of the file.\n"
              "Your save file has not been changed.");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
    EXPECT_EQ(ReadFileBytes(state.saveFilePath), bytes);
    EXPECT_FALSE(std::filesystem::exists(state.saveFilePath + ".kstrv_bak"));
    EXPECT_EQ(CheckSaveFile(state.saveFilePath), SaveCheckResult::Valid) << "the save game was closed";
}

// A folder in the backup's place: the copy cannot be made.
class EndPageNoBackupTest : public EndPageTest, public testing::WithParamInterface<bool> {};

TEST_P(EndPageNoBackupTest, UserChoosesWhetherToGoOnWithoutABackup) {
    const bool goOn = GetParam();
    UseSaveGame(save.bytes);
    std::filesystem::create_directory(state.saveFilePath + ".kstrv_bak");
    ui.Answer(goOn ? ui::kAnswerYes : ui::kAnswerNo);
    const Shown shown = Enter()[0];

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kGoOnQuestion);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].style, ui::kQuestionYesNo);
    EXPECT_EQ(shown.page, goOn ? IDD_END : IDD_SAVE_ESS);
    EXPECT_EQ(shown.result, goOn ? "successfull." : "not successfull.");
    EXPECT_EQ(shown.backup, "not been backed up.");
    EXPECT_EQ(ReadFileBytes(state.saveFilePath), goOn ? Patched(save) : save.bytes);
    EXPECT_EQ(CheckSaveFile(state.saveFilePath), SaveCheckResult::Valid) << "the save game was closed";
    EXPECT_TRUE(ui.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, EndPageNoBackupTest, testing::Bool());

// The name's later copy lies too near the start for a face block before it.
TEST_F(EndPageTest, FileErrorDuringThePatchIsReportedByTheSheetAndRefuses) {
    state.nameAlone = NameAloneSearch::Allowed;  // as the save page leaves it after a Yes
    Bytes bytes = BuildSaveGameHeader("Kestrova Tern", 14);
    bytes.insert(bytes.end(), 10, 0xEE);
    AppendStoredName(bytes, "Kestrova Tern");
    AppendText(bytes, "NPC_");
    bytes.insert(bytes.end(), 600, 0xEE);
    UseSaveGame(bytes);
    const Shown shown = Enter()[0];
    EXPECT_EQ(shown.page, IDD_SAVE_ESS);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(state.saveFilePath), std::string::npos);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ReadFileBytes(state.saveFilePath), bytes);
    EXPECT_EQ(CheckSaveFile(state.saveFilePath), SaveCheckResult::Valid) << "the save game was closed";
}

// After a refusal the page's window stays; its texts must not name the backup
// of an earlier attempt when this one made none.
TEST_F(EndPageTest, LaterEntryWithoutBackupDoesNotShowTheEarlierOne) {
    state.nameAlone = NameAloneSearch::Allowed;  // as the save page leaves it after a Yes
    Bytes bytes = BuildSaveGameHeader("Kestrova Tern", 14);
    bytes.insert(bytes.end(), 700, 0xEE);
    UseSaveGame(bytes);
    ui.Answer(ui::kAnswerOk);  // the face is not found
    ui.Answer(ui::kAnswerNo);  // the backup of the first entry is not rewritten
    std::vector<Shown> shown;
    ui.Run(sheet, [&] {
        ui.Press(WizardButton::Next);
        shown.push_back({ui.CurrentTemplate(), "", end.GetWindow()->GetItemText(IDC_BACKUP_TEXT),
                         end.GetWindow()->GetItemText(IDC_BACKUP_NAME)});
        UseSaveGame(save.bytes);
        ui.Press(WizardButton::Next);
        shown.push_back({ui.CurrentTemplate(), end.GetWindow()->GetItemText(IDC_RESULT_TEXT),
                         end.GetWindow()->GetItemText(IDC_BACKUP_TEXT),
                         end.GetWindow()->GetItemText(IDC_BACKUP_NAME)});
    });
    EXPECT_EQ(shown[0].page, IDD_SAVE_ESS);
    EXPECT_EQ(shown[0].backup, "been backed up as:\n");
    EXPECT_EQ(shown[1].page, IDD_END);
    EXPECT_EQ(shown[1].result, "successfull.");
    EXPECT_EQ(shown[1].backup, "not been backed up.");
    EXPECT_EQ(shown[1].backupName, "");
}

TEST(EndPageLeaveTest, LeavingReleasesTheTextureOnce) {
    ConversionState state;
    state.texture.buffer.reset(new std::uint8_t[4]{1, 2, 3, 4});
    state.texture.count = 4;
    FakeRegistry registry;
    FolderLookup folders(registry);
    CEndDlg page(state, folders);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_FALSE(state.texture.HasBuffer());
    EXPECT_EQ(state.texture.count, 0u);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_FALSE(state.texture.HasBuffer());
}

}  // namespace

}  // namespace kestrova
