// A FIFO where a page expects a file of the user's: the page shows the message
// it shows for a file that does not open, and names the FIFO as what it is, at
// once, and the FIFO stays a FIFO. A folder and a device are named so too.
// Each step has a deadline, so a page that waited on the FIFO fails the test.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/conversion/SaveFile.h"
#include "tests/fixtures/Deadline.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

constexpr int kSeconds = 10;
constexpr int kCustomRace = 11;

bool IsFifo(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

class SpecialFilesPagesTest : public WizardFixture {
protected:
    std::string MakeFifo(const std::string& name) {
        const std::string path = dir.Path(name);
        if (::mkfifo(path.c_str(), 0666) != 0) ADD_FAILURE() << "no FIFO at " << path;
        return path;
    }
    void ExpectBox(const std::string& text) {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, text);
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
    }
};

TEST_F(SpecialFilesPagesTest, TheFaceGenPageShowsThatTheFileDoesNotOpen) {
    const std::string fifo = MakeFifo("face.fg");
    Run([&] {
        Deadline deadline("the FaceGen page on a FIFO", kSeconds);
        ReadFaceFile(fifo, IDD_OPEN_FG);
    });
    ExpectBox("Unable to open file.\nIt is a named pipe (FIFO), not a file.");
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesPagesTest, TheTexturePageShowsThatTheFileCannotBeWritten) {
    const std::string face = WriteFaceFile("face.fg", Bytes{0xFF, 0xD8, 0xFF, 0xD9});
    const std::string fifo = MakeFifo("face.jpg");
    Run([&] {
        ReadFaceFile(face, IDD_EXPORT_JPG);
        Deadline deadline("the texture page on a FIFO", kSeconds);
        ui.ChooseFile(fifo);
        ui.Click(IDC_EXPORT_TEXTURE);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_EXPORT_JPG);
    });
    ExpectBox("Unable to open file\nIt is a named pipe (FIFO), not a file.");
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesPagesTest, TheRacePageShowsThatThePluginDoesNotOpen) {
    const std::string fifo = MakeFifo("races.esp");
    Run([&] {
        GoToRacePage();
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        ui.Type(IDC_CUSTOM_RACE_MOD, fifo);
        Deadline deadline("the race page on a FIFO", kSeconds);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
    });
    ExpectBox("Unable to open file: " + fifo + "\nIt is a named pipe (FIFO), not a file.");
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesPagesTest, TheSavePageShowsThatTheSaveGameDoesNotOpen) {
    const std::string fifo = MakeFifo("save.ess");
    Run([&] {
        GoToSavePage();
        Deadline deadline("the save page on a FIFO", kSeconds);
        EnterSaveGame(fifo);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
    });
    ExpectBox("Unable to open file.\nIt is a named pipe (FIFO), not a file.");
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesPagesTest, TheFaceGenPageNamesAFolderAndADeviceAsWhatTheyAre) {
    const struct {
        std::string path, says;
    } cases[] = {{dir.Root(), "It is a folder, not a file."}, {"/dev/null", "It is a device, not a file."}};
    Run([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            ui.boxes.clear();
            ReadFaceFile(c.path, IDD_OPEN_FG);
            ExpectBox("Unable to open file.\n" + c.says);
        }
        ui.boxes.clear();
        ReadFaceFile(dir.Path("missing.fg"), IDD_OPEN_FG);
        ExpectBox("Unable to open file.");
    });
}

// As for a backup that cannot be written: the question whether to go on without one.
TEST_F(SpecialFilesPagesTest, TheResultPageAsksWhetherToGoOnWhenTheBackupsNameIsAFifo) {
    const std::string save = WriteSaveGame("save.ess");
    const std::string fifo = MakeFifo("save.ess.kstrv_bak");
    Run([&] {
        GoToSavePage();
        ui.Answer(ui::kAnswerNo);
        Deadline deadline("the result page beside a FIFO", kSeconds);
        EnterSaveGame(save);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kNoBackupPossibleQuestion);
    EXPECT_EQ(ui.boxes[0].style, ui::kQuestionYesNo);
    EXPECT_EQ(ReadFileBytes(save), BuildSaveGame().bytes);
    EXPECT_TRUE(IsFifo(fifo));
}

}  // namespace

}  // namespace kestrova
