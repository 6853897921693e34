// The wizard writes the texture and the backup only where they replace none of
// the files the run reads or writes, whatever name or link leads there: the
// texture page says so and stays, the result page says so and refuses, and
// every file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/RunFiles.h"
#include "tests/fixtures/FolderSnapshot.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

constexpr int kCustomRace = 11;
const char kRaceName[] = "Kestrova Highlander";

enum class Link { Hard, Symbolic };

std::vector<Link> Links() {
#ifdef _WIN32
    return {Link::Hard};
#else
    return {Link::Hard, Link::Symbolic};
#endif
}

const char* Named(Link link) { return link == Link::Hard ? "hard link" : "symbolic link"; }

class OutputNeverAnInputPagesTest : public WizardFixture {
protected:
    OutputNeverAnInputPagesTest() {
        facePath = WriteFaceFile("face.fg", texture);
        pluginPath = WriteFile("races.esp", BuildPlugin({RaceRecord(kRaceName, SampleRaceValues(5))}));
        savePath = WriteSaveGame("save.ess");
    }

    void MakeLink(Link link, const std::string& to, const std::string& path) const {
        if (link == Link::Hard) {
            fs::create_hard_link(fs::u8path(to), fs::u8path(path));
        } else {
            fs::create_symlink(fs::u8path(to), fs::u8path(path));
        }
    }

    void Export(const std::string& path) {
        ui.ChooseFile(path);
        ui.Click(IDC_EXPORT_TEXTURE);
    }
    // From the texture page to the save page, choosing the custom race of the plugin.
    void GoOnToSavePage() {
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SELECT_RACE);
        ui.Choose(IDC_RACE_LIST, kCustomRace);
        ui.Type(IDC_CUSTOM_RACE_NAME, kRaceName);
        ui.Type(IDC_CUSTOM_RACE_MOD, pluginPath);
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
        ui.Press(WizardButton::Next);
        ASSERT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
    }

    // The texture page's refusal of path (with ".jpg" appended when it lacks it),
    // which is the file other of the given part.
    void ExpectTextureRefused(const std::string& path, const std::string& role, const std::string& other) {
        const FolderSnapshot before = TakeFolderSnapshot(dir.Root());
        ui.boxes.clear();
        Export(path);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_EXPORT_JPG);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, TextureFileName(path) + "\nThis file is " + role + " " + other +
                                        "; the texture would replace it.\nPlease choose another name.");
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
        EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
    }

    const Bytes texture = {0xFF, 0xD8, 0xFF, 0xE0, 'J', 'F', 'I', 'F', 0xFF, 0xD9};
    std::string facePath, pluginPath, savePath;
};

// The ".jpg" rule makes a face file named x.jpg the texture of "x".
TEST_F(OutputNeverAnInputPagesTest, TheTexturePageRefusesTheFaceFileByNameOrByLink) {
    const std::string jpgFace = WriteFaceFile("hero.jpg", texture);
    Run([&] {
        ReadFaceFile(jpgFace, IDD_EXPORT_JPG);
        ExpectTextureRefused(dir.Path("hero"), "the FaceGen file", jpgFace);
        ExpectTextureRefused(dir.Path("hero.jpg"), "the FaceGen file", jpgFace);
        for (Link link : Links()) {
            SCOPED_TRACE(Named(link));
            MakeLink(link, jpgFace, dir.Path("picture.jpg"));
            ExpectTextureRefused(dir.Path("picture.jpg"), "the FaceGen file", jpgFace);
            fs::remove(fs::u8path(dir.Path("picture.jpg")));
        }
    });
}

// Back from the save page, the wizard knows the plugin and the save game too.
TEST_F(OutputNeverAnInputPagesTest, TheTexturePageRefusesThePluginTheSaveGameAndItsBackup) {
    WriteFile("save.ess.kstrv_bak", Bytes{4, 5, 6});
    Run([&] {
        ReadFaceFile(facePath, IDD_EXPORT_JPG);
        GoOnToSavePage();
        ui.Type(IDC_SAVE_PATH, savePath);
        for (int page : {IDD_SETTINGS, IDD_SELECT_RACE, IDD_EXPORT_JPG}) {
            ui.Press(WizardButton::Back);
            ASSERT_EQ(ui.CurrentTemplate(), page);
        }
        for (Link link : Links()) {
            SCOPED_TRACE(Named(link));
            const struct {
                std::string to, role;
            } targets[] = {{pluginPath, "the file the race is read from"},
                           {savePath, "the save file"},
                           {BackupPath(savePath), "the backup of the save file"}};
            for (const auto& target : targets) {
                SCOPED_TRACE(target.role);
                MakeLink(link, target.to, dir.Path("picture.jpg"));
                ExpectTextureRefused(dir.Path("picture"), target.role, target.to);
                fs::remove(fs::u8path(dir.Path("picture.jpg")));
            }
        }
        ui.boxes.clear();
        Export(dir.Path("picture"));
        EXPECT_TRUE(ui.boxes.empty());
    });
    EXPECT_EQ(ReadFileBytes(dir.Path("picture.jpg")), texture);
}

// Before the save game is chosen, every game file is refused: the master file
// and each plugin of the installed game's data folder, read by this run or not.
TEST_F(OutputNeverAnInputPagesTest, TheTexturePageRefusesTheGamesFiles) {
    const std::string master = InstallGame({RaceRecord("Imperial", imperialValues)});
    const std::string dataFolder = (fs::u8path(dir.Path("Oblivion")) / "Data").u8string();
    const std::string plugin = (fs::u8path(dataFolder) / "Big City.ESM").u8string();
    const std::string unused = (fs::u8path(dataFolder) / "Unused.esp").u8string();
    WriteFileBytes(plugin, BuildPlugin({}));
    WriteFileBytes(unused, BuildPlugin({}));
    Run([&] {
        ReadFaceFile(facePath, IDD_EXPORT_JPG);
        for (Link link : Links()) {
            SCOPED_TRACE(Named(link));
            for (const std::string& target : {master, plugin, unused}) {
                SCOPED_TRACE(target);
                MakeLink(link, target, dir.Path("t.jpg"));
                ExpectTextureRefused(dir.Path("t.jpg"), "the game's own file", target);
                fs::remove(fs::u8path(dir.Path("t.jpg")));
            }
        }
        ui.boxes.clear();
        Export(dir.Path("t.jpg"));
        EXPECT_TRUE(ui.boxes.empty());
    });
    EXPECT_EQ(ReadFileBytes(dir.Path("t.jpg")), texture);
    EXPECT_EQ(ReadFileBytes(master), BuildPlugin({RaceRecord("Imperial", imperialValues)}));
}

// The result page refuses a backup that is the installed game's master file or
// one of its plugins, which this run does not read.
struct GameFileCase {
    const char* name;
    Link link;
    bool plugin;  // else the master file
};

void PrintTo(const GameFileCase& c, std::ostream* out) { *out << c.name; }

class BackupNeverAGameFilePageTest : public OutputNeverAnInputPagesTest,
                                     public testing::WithParamInterface<GameFileCase> {};

TEST_P(BackupNeverAGameFilePageTest, TheResultPageRefusesABackupThatIsAGameFile) {
    const GameFileCase& c = GetParam();
    const Bytes masterBytes = BuildPlugin({RaceRecord("Imperial", imperialValues)});
    const std::string master = InstallGameWithMasterFile(masterBytes);
    const std::string plugin = (fs::u8path(dir.Path("Oblivion")) / "Data" / "Big City.esm").u8string();
    WriteFileBytes(plugin, BuildPlugin({}));
    const std::string target = c.plugin ? plugin : master;
    const std::string backup = BackupPath(savePath);
    MakeLink(c.link, target, backup);
    const FolderSnapshot before = TakeFolderSnapshot(dir.Root());
    Run([&] {
        ReadFaceFile(facePath, IDD_EXPORT_JPG);
        GoOnToSavePage();
        EnterSaveGame(savePath);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        ui.Press(WizardButton::Cancel);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, backup + "\nThis file is the game's own file " + target +
                                    "; the backup of the save file would replace it.\nYour save file has not been "
                                    "changed.");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
    EXPECT_EQ(ReadFileBytes(master), masterBytes);
}

const GameFileCase kGameFileCases[] = {
    {"HardLinkToTheMasterFile", Link::Hard, false},
    {"HardLinkToAPlugin", Link::Hard, true},
#ifndef _WIN32
    {"SymbolicLinkToTheMasterFile", Link::Symbolic, false},
    {"SymbolicLinkToAPlugin", Link::Symbolic, true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Links, BackupNeverAGameFilePageTest, testing::ValuesIn(kGameFileCases),
                         [](const testing::TestParamInfo<GameFileCase>& info) { return std::string(info.param.name); });

// The result page checks the backup's name against the face file, the plugin
// and the textures exported in this run.
struct BackupCase {
    const char* name;
    Link link;
    RunFileRole target;
};

void PrintTo(const BackupCase& c, std::ostream* out) { *out << c.name; }

class BackupNeverAnInputPageTest : public OutputNeverAnInputPagesTest,
                                   public testing::WithParamInterface<BackupCase> {};

TEST_P(BackupNeverAnInputPageTest, TheResultPageRefusesABackupThatIsAnotherFileOfTheRun) {
    const BackupCase& c = GetParam();
    const std::string exported = dir.Path("picture.jpg");
    const std::string target = c.target == RunFileRole::FaceFile   ? facePath
                               : c.target == RunFileRole::RaceFile ? pluginPath
                                                                   : exported;
    const std::string role = c.target == RunFileRole::FaceFile   ? "the FaceGen file"
                             : c.target == RunFileRole::RaceFile ? "the file the race is read from"
                                                                 : "the exported texture";
    const std::string backup = BackupPath(savePath);
    FolderSnapshot before;
    Run([&] {
        ReadFaceFile(facePath, IDD_EXPORT_JPG);
        Export(dir.Path("picture"));
        GoOnToSavePage();
        MakeLink(c.link, target, backup);
        before = TakeFolderSnapshot(dir.Root());
        EnterSaveGame(savePath);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        ui.Press(WizardButton::Cancel);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, backup + "\nThis file is " + role + " " + target +
                                    "; the backup of the save file would replace it.\nYour save file has not been "
                                    "changed.");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
    EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
}

const BackupCase kBackupCases[] = {
    {"HardLinkToTheFaceFile", Link::Hard, RunFileRole::FaceFile},
    {"HardLinkToThePlugin", Link::Hard, RunFileRole::RaceFile},
    {"HardLinkToTheExportedTexture", Link::Hard, RunFileRole::Texture},
#ifndef _WIN32
    {"SymbolicLinkToTheFaceFile", Link::Symbolic, RunFileRole::FaceFile},
    {"SymbolicLinkToThePlugin", Link::Symbolic, RunFileRole::RaceFile},
    {"SymbolicLinkToTheExportedTexture", Link::Symbolic, RunFileRole::Texture},
#endif
};

INSTANTIATE_TEST_SUITE_P(Links, BackupNeverAnInputPageTest, testing::ValuesIn(kBackupCases),
                         [](const testing::TestParamInfo<BackupCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
