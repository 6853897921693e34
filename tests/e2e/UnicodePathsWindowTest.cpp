// A whole conversion in the real window for a player whose folders are named
// in Cyrillic or Japanese: the face file, the texture, the plugin and the save
// game all lie in them, and are typed into the boxes or chosen in the file
// dialogs, which start in the folders the registry names. The messages and the
// result page show the real names, the race's name is searched as the game's
// tools wrote it (Windows-1252), and the files written carry the real names.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/win32/Utf16.h"
#include "res/resource.h"
#include "tests/e2e/support/DocumentsFolder.h"
#include "tests/e2e/support/GameRegistry.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

namespace fs = std::filesystem;

constexpr int kCustomRaceIndex = 11;
const char kBreton[] = "Bret\u00f3n";  // in the plugin as Windows-1252 writes it: "Bret\xF3n"
const char kNameOutsideTheCodePage[] = "The race's name contains a character that the game's files cannot hold!";

struct Player {
    const char* name;
    std::string user;  // the user folder's name, also in the files' names
    bool chosen;       // through the file dialogs, else typed
};

void PrintTo(const Player& player, std::ostream* out) { *out << player.name; }

std::string Inside(const std::string& folder, const std::string& name) {
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

std::string MakeFolder(const std::string& folder) {
    fs::create_directories(fs::u8path(folder));
    return folder;
}

class UnicodePathsWindowTest : public ::testing::TestWithParam<Player> {
protected:
    // Chosen: the dialog is given the name alone where it starts in the file's
    // folder, so the folder it starts in is checked too; else the whole path.
    ::testing::AssertionResult Enter(int editId, int browseId, const std::string& path, bool startsThere = false) {
        if (!GetParam().chosen) {
            wizard.Type(editId, path);
        } else {
            const std::string typed = startsThere ? fs::u8path(path).filename().u8string() : path;
            if (::testing::AssertionResult chosen = wizard.ChooseFileThrough(browseId, typed); !chosen) return chosen;
        }
        if (wizard.Text(editId) == path) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the box shows \"" << wizard.Text(editId) << "\", not \"" << path << "\"";
    }

    TempDir dir;
    const std::string user = GetParam().user;
    const std::string home = MakeFolder(dir.Path(user));
    WizardSession wizard;
};

TEST_P(UnicodePathsWindowTest, ConvertsFilesThatLieInFoldersNamedInTheUsersScript) {
    // The wizard searches the name in the system's ANSI code page, which must be the plugin's.
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
    const FaceCoefficients coefficients = SampleCoefficients(6);
    const Bytes texture(777, 0xD8);
    const std::string face = Inside(MakeFolder(Inside(home, "FaceGen")), user + ".fg");
    WriteFileBytes(face, BuildFaceGenFile(coefficients, texture));
    const std::string textureName = Inside(MakeFolder(Inside(home, "Textures")), user);

    const std::string game = MakeFolder(Inside(home, "Oblivion")) + "\\";
    const std::string plugin = Inside(MakeFolder(game + "Data"), std::string(kBreton) + ".esp");
    const FaceValues breton = SampleRaceValues(4);
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("????", SampleRaceValues(5)), RaceRecord("Bret\xF3n", breton)}));

    const std::string documents = MakeFolder(Inside(home, "Documents"));
    const std::string saves = MakeFolder(documents + "\\My Games\\Oblivion\\Saves");
    SaveGameSpec spec;
    spec.face = SampleRaceValues(8);
    const SaveGameImage image = BuildSaveGame(spec);
    const std::string save = Inside(saves, user + " 1.ess");
    WriteFileBytes(save, image.bytes);

    // The dialogs start in the game's data folder and in the user's saves.
    const DocumentsFolder documentsFolder(documents);
    ASSERT_TRUE(documentsFolder.Set());
    ASSERT_TRUE(SetGameFolder(game));

    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
    ASSERT_TRUE(Enter(IDC_FACEGEN_PATH, IDC_BROWSE_FACEGEN, face));
    ASSERT_TRUE(wizard.Next(IDC_EXPORT_TEXTURE));
    ASSERT_TRUE(wizard.ChooseFileThrough(IDC_EXPORT_TEXTURE, textureName));
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));

    // The race page: its message names the missing plugin as typed; a name
    // the game's code page lacks is refused before a search, so the race
    // stored as "????" is never taken.
    wizard.Driver().ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
    wizard.Type(IDC_CUSTOM_RACE_NAME, kBreton);
    const std::string missing = Inside(game + "Data", user + ".esp");
    wizard.Type(IDC_CUSTOM_RACE_MOD, missing);
    EXPECT_TRUE(wizard.NextRefused("Unable to open file: " + missing));
    ASSERT_TRUE(Enter(IDC_CUSTOM_RACE_MOD, IDC_BROWSE, plugin, true));
    wizard.Type(IDC_CUSTOM_RACE_NAME, user);
    EXPECT_TRUE(wizard.NextRefused(kNameOutsideTheCodePage));
    wizard.Type(IDC_CUSTOM_RACE_NAME, kBreton);
    ASSERT_TRUE(wizard.Next(IDC_SHAPE_KEEP));
    ASSERT_TRUE(wizard.Next(IDC_SAVE_PATH));

    ASSERT_TRUE(Enter(IDC_SAVE_PATH, IDC_BROWSE, save, true));
    ASSERT_TRUE(wizard.Next(IDC_RESULT_TEXT));
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_TEXT), "been backed up as:\n");
    EXPECT_EQ(wizard.Text(IDC_BACKUP_NAME), user + " 1.ess.kstrv_bak");
    ASSERT_TRUE(wizard.Finish());

    const FaceValues expected =
        BlendedFace(spec.face, FaceGenValuesOf(coefficients), breton, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), image.bytes);
    EXPECT_EQ(FolderEntries(saves), (std::vector<std::string>{user + " 1.ess", user + " 1.ess.kstrv_bak"}));
    EXPECT_EQ(FolderEntries(Inside(home, "Textures")), std::vector<std::string>{user + ".jpg"});
    EXPECT_EQ(ReadFileBytes(textureName + ".jpg"), texture);
}

// A lone surrogate (pasted in from a program that made one) is no character:
// the box's text is refused as a whole, never opened as another path.
TEST(InvalidTextWindowTest, ABoxHoldingALoneSurrogateKeepsThePageAndOpensNothing) {
    TempDir dir;
    const std::string face = dir.Path("face\xEF\xBF\xBD.fg");  // the look-alike a lenient conversion would make
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1)));
    std::wstring typed;
    ASSERT_TRUE(ToUtf16(dir.Path("face"), typed));
    typed += L"\xD800.fg";

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(wizard.Driver().Control(IDC_FACEGEN_PATH), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(typed.c_str()), SMTO_NORMAL, 5000, &result);
    EXPECT_TRUE(wizard.NextRefused(
        "The operation could not be completed:\nthe text holds a character that is not valid Unicode"));
    EXPECT_TRUE(wizard.PageCount(1));
    ASSERT_TRUE(wizard.Cancel());
}

INSTANTIATE_TEST_SUITE_P(Players, UnicodePathsWindowTest,
                         testing::Values(Player{"CyrillicTyped", "\u042e\u043b\u0438\u044f", false},
                                         Player{"CyrillicChosen", "\u042e\u043b\u0438\u044f", true},
                                         Player{"JapaneseTyped", "\u3086\u304d", false},
                                         Player{"JapaneseChosen", "\u3086\u304d", true}),
                         [](const testing::TestParamInfo<Player>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
