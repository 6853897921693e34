// The save page's preview: as soon as the edit names a readable save game,
// typed or chosen by Browse, the page shows its player, level, location and
// time in one line and its screenshot; for anything else, nothing. The save
// game is open only while it is read.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "core/files/MyFile.h"
#include "tests/fixtures/SavePreviewSamples.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

class SavePreviewPageTest : public WizardFixture {
protected:
    void OnSavePage(const std::function<void()>& script) {
        Run([&] {
            GoToSavePage();
            script();
        });
    }

    std::string Summary() { return ui.Window().Control(IDC_SAVE_SUMMARY).text; }
    const RgbImage& Screenshot() { return ui.Window().Control(IDC_SAVE_SCREENSHOT).image; }

    ::testing::AssertionResult ShowsPreviewOf(const PreviewSample& sample) {
        const RgbImage& shown = Screenshot();
        if (Summary() != sample.summary)
            return ::testing::AssertionFailure() << "the line reads \"" << Summary() << "\"";
        if (shown.width != static_cast<int>(sample.width) || shown.height != static_cast<int>(sample.height))
            return ::testing::AssertionFailure() << "the screenshot is " << shown.width << " x " << shown.height;
        if (shown.pixels != sample.pixels) return ::testing::AssertionFailure() << "the screenshot's pixels differ";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult ShowsNothing() {
        if (!Summary().empty()) return ::testing::AssertionFailure() << "the line reads \"" << Summary() << "\"";
        if (!Screenshot().IsEmpty()) return ::testing::AssertionFailure() << "a screenshot is shown";
        return ::testing::AssertionSuccess();
    }
};

class RealSavePreviewTest : public SavePreviewPageTest, public testing::WithParamInterface<RealSavePreviewFile> {};

TEST_P(RealSavePreviewTest, ARealSaveGameShowsItsPlayerLevelLocationTimeAndScreenshot) {
    const PreviewSample real = RealSavePreviewOf(dir, GetParam());
    OnSavePage([&] {
        EXPECT_TRUE(ShowsNothing()) << "before anything is typed";
        ui.Type(IDC_SAVE_PATH, real.path);
        EXPECT_TRUE(ShowsPreviewOf(real));
    });
}

INSTANTIATE_TEST_SUITE_P(Players, RealSavePreviewTest, testing::ValuesIn(kRealSavePreviewFiles),
                         [](const testing::TestParamInfo<RealSavePreviewFile>& info) {
                             const std::string summary = info.param.summary;
                             std::string name;
                             for (const char c : summary.substr(0, summary.find(',')))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// As typed one key at a time: nothing until the path is whole, nothing again
// once it goes on past the file's name.
TEST_F(SavePreviewPageTest, ThePreviewComesAndGoesAsThePathIsTyped) {
    const PreviewSample generated = GeneratedSavePreview(dir, "save.ess");
    OnSavePage([&] {
        for (std::size_t length = 1; length < generated.path.size(); ++length) {
            ui.Type(IDC_SAVE_PATH, generated.path.substr(0, length));
            ASSERT_TRUE(ShowsNothing()) << generated.path.substr(0, length);
        }
        ui.Type(IDC_SAVE_PATH, generated.path);
        EXPECT_TRUE(ShowsPreviewOf(generated));
        ui.Type(IDC_SAVE_PATH, generated.path + "x");
        EXPECT_TRUE(ShowsNothing());
        ui.Type(IDC_SAVE_PATH, generated.path);
        EXPECT_TRUE(ShowsPreviewOf(generated));
    });
}

// The game writes its texts in its code page; the page shows them in UTF-8.
TEST_F(SavePreviewPageTest, TheTextsAreShownFromTheGamesCodePage) {
    SaveGameSpec spec;
    spec.playerName = "Kh\xE9ros & S\xF6ren";  // "Khéros & Sören" in Windows-1252
    spec.playerLevel = 107;
    spec.location = "Caf\xE9 Cheydinhal";
    spec.saveTime = SaveGameTime{2007, 12, 0, 2, 0, 7, 59, 999};
    const std::string save = WriteSaveGame("save.ess", spec);
    OnSavePage([&] {
        ui.Type(IDC_SAVE_PATH, save);
        EXPECT_EQ(Summary(), "Kh\xC3\xA9ros & S\xC3\xB6ren, level 107, Caf\xC3\xA9 Cheydinhal, 2007-12-02 00:07");
        EXPECT_EQ(Screenshot().width, 16);
        EXPECT_EQ(Screenshot().height, 9);
        EXPECT_EQ(Screenshot().pixels, ScreenshotPixels(16, 9));
    });
}

// Where the screenshot's size field lies in a generated save game.
std::size_t ScreenshotSizeOffset(const SaveGameSpec& spec) {
    return kSaveNameOffset + spec.playerName.size() + 1 + 2 + 1 + spec.location.size() + 1 + 4 + 4 + 16;
}

struct NothingCase {
    const char* name;
    // Writes the file (or not) and returns the text typed.
    std::function<std::string(const TempDir& dir)> typed;
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

Bytes GeneratedBytes() { return BuildSaveGame().bytes; }

std::string Written(const TempDir& dir, const Bytes& bytes) {
    const std::string path = dir.Path("other.ess");
    WriteFileBytes(path, bytes);
    return path;
}

const NothingCase kNothingCases[] = {
    {"an empty box", [](const TempDir&) { return std::string(); }},
    {"blanks", [](const TempDir&) { return std::string("   "); }},
    {"a missing file", [](const TempDir& dir) { return dir.Path("missing.ess"); }},
    {"a folder",
     [](const TempDir& dir) {
         std::filesystem::create_directory(dir.Path("folder.ess"));
         return dir.Path("folder.ess");
     }},
    {"an empty file", [](const TempDir& dir) { return Written(dir, {}); }},
    {"no save game",
     [](const TempDir& dir) {
         Bytes bytes = GeneratedBytes();
         bytes[0] = 't';
         return Written(dir, bytes);
     }},
    {"a header cut short in the screenshot",
     [](const TempDir& dir) {
         Bytes bytes = GeneratedBytes();
         bytes.resize(ScreenshotSizeOffset({}) + 12 + 16 * 9 * 3 - 1);
         return Written(dir, bytes);
     }},
    {"a screenshot whose size lies",
     [](const TempDir& dir) {
         Bytes bytes = GeneratedBytes();
         PutU32(bytes, ScreenshotSizeOffset({}), 8 + 16 * 9 * 3 + 3);
         return Written(dir, bytes);
     }},
    {"a screenshot too big to be the game's",
     [](const TempDir& dir) {
         SaveGameSpec spec;
         spec.screenshotWidth = kMaxScreenshotSide + 1;
         spec.screenshotHeight = 1;
         return Written(dir, BuildSaveGame(spec).bytes);
     }},
};

class SavePreviewNothingTest : public SavePreviewPageTest, public testing::WithParamInterface<NothingCase> {};

// The preview of a readable save game goes as soon as the box names none.
TEST_P(SavePreviewNothingTest, ABoxThatNamesNoReadableSaveGameShowsNothing) {
    const PreviewSample generated = GeneratedSavePreview(dir, "save.ess");
    const std::string typed = GetParam().typed(dir);
    OnSavePage([&] {
        ui.Type(IDC_SAVE_PATH, generated.path);
        ASSERT_TRUE(ShowsPreviewOf(generated));
        ui.Type(IDC_SAVE_PATH, typed);
        EXPECT_TRUE(ShowsNothing());
    });
    EXPECT_TRUE(ui.boxes.empty()) << "the preview reports nothing";
    EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Boxes, SavePreviewNothingTest, testing::ValuesIn(kNothingCases),
                         [](const testing::TestParamInfo<NothingCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Another program holds the save game: the page neither waits for it nor shows it.
TEST_F(SavePreviewPageTest, ASaveGameHeldByAnotherOpenerShowsNothing) {
    const PreviewSample generated = GeneratedSavePreview(dir, "save.ess");
    CMyFile holder;
    ASSERT_TRUE(holder.Open(generated.path, CMyFile::Mode::Read));
    OnSavePage([&] {
        ui.Type(IDC_SAVE_PATH, generated.path);
        EXPECT_TRUE(ShowsNothing());
        holder.Close();
        ui.Type(IDC_SAVE_PATH, generated.path);
        EXPECT_TRUE(ShowsPreviewOf(generated));
    });
}

// The page's own opens are exclusive too: once the preview shows, the save
// game is closed again, so that anyone (the leave check, the game) may open it.
TEST_F(SavePreviewPageTest, TheSaveGameIsClosedOnceItsPreviewShows) {
    const PreviewSample real = RealSavePreview(dir);
    OnSavePage([&] {
        ui.Type(IDC_SAVE_PATH, real.path);
        ASSERT_TRUE(ShowsPreviewOf(real));
        CMyFile other;
        EXPECT_TRUE(other.Open(real.path, CMyFile::Mode::ReadWrite));
        other.Close();
        // The real save's player is an Argonian, the race chosen the Imperial: go on.
        ui.Answer(ui::kAnswerYes);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
    });
    EXPECT_EQ(state.saveFilePath, real.path);
}

TEST_F(SavePreviewPageTest, BrowseShowsThePreviewOfTheChosenSaveGame) {
    const PreviewSample real = RealSavePreview(dir);
    const PreviewSample generated = GeneratedSavePreview(dir, "save.ess");
    OnSavePage([&] {
        ui.ChooseFile(real.path);
        ui.Click(IDC_BROWSE);
        EXPECT_TRUE(ShowsPreviewOf(real));
        ui.CancelFileDialog();
        ui.Click(IDC_BROWSE);
        EXPECT_TRUE(ShowsPreviewOf(real)) << "Cancel keeps the edit and its preview";
        ui.ChooseFile(generated.path);
        ui.Click(IDC_BROWSE);
        EXPECT_TRUE(ShowsPreviewOf(generated));
        ui.ChooseFile(dir.Path("new.ess"));
        ui.Click(IDC_BROWSE);
        EXPECT_TRUE(ShowsNothing()) << "a name typed into the dialog for a file that does not exist";
    });
}

// The page's window is made afresh on every pass; so is its preview.
TEST_F(SavePreviewPageTest, APageMadeAfreshShowsNothingUntilTheBoxNamesASaveGame) {
    const PreviewSample real = RealSavePreview(dir);
    OnSavePage([&] {
        ui.Type(IDC_SAVE_PATH, real.path);
        ASSERT_TRUE(ShowsPreviewOf(real));
        ui.Press(WizardButton::Back);
        ui.Press(WizardButton::Next);
        EXPECT_TRUE(ShowsPreviewOf(real)) << "the window lasts while the page stays in the list";
        while (ui.CurrentTemplate() != IDD_OPEN_FG) ui.Press(WizardButton::Back);
        while (ui.CurrentTemplate() != IDD_SAVE_ESS) ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.WindowsMade(IDD_SAVE_ESS), 2);
        EXPECT_TRUE(ShowsNothing());
    });
}

}  // namespace

}  // namespace kestrova
