// The save page with a damaged save game, one whose structure is not readable:
// the real save cut short or with its name's length byte changed. The preview
// says it is damaged; Next asks whether to write the face by the player's name
// alone, naming the reason; No, the default that Enter presses, keeps the page
// and every file as it was; Yes converts by the name alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* problem;           // the save reader's
    const char* summary;           // the preview's line
    std::uint64_t nameAloneBlock;  // where the name alone leads
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const char kKheros[] = "Kheros, level 16, Bruma Fighters Guild, 2022-06-10 03:30";

std::vector<DamageCase> DamageCases() {
    const std::uint64_t face = KherosSave().faceBlockOffset;
    return {
        {"CutShortByOneByte", [](Bytes& save) { save.pop_back(); },
         "the world spaces do not end at the end of the file",
         "Kheros, level 16, Bruma Fighters Guild, 2022-06-10 03:30 (damaged)", face},
        {"CutInsideTheChangeRecords", [](Bytes& save) { save.resize(146493); },
         "the form ID array would lie past the end of the file",
         "Kheros, level 16, Bruma Fighters Guild, 2022-06-10 03:30 (damaged)", face},
        // No header to preview; the name alone leads into two other change records.
        {"NameLengthByteDamaged", [](Bytes& save) { save.at(42) = 2; },
         "its header is not readable", "", 2039036},
    };
}

std::string Question(const std::string& problem) {
    return "This save file is damaged: " + problem +
           ".\nThe face can only be found by the player's name alone, which may write it in the wrong place.\n"
           "Do you wish to write the face by the player's name alone?";
}

class DamagedSavePageTest : public WizardFixture, public testing::WithParamInterface<DamageCase> {
protected:
    DamagedSavePageTest() {
        original = ReadFileBytes(RealSavePath(KherosSave()));
        GetParam().damage(original);
        save = WriteFile("Save325Kheros.ess", original);
    }

    Bytes Converted() const {
        SaveGameImage image;
        image.bytes = original;
        image.faceBlockOffset = GetParam().nameAloneBlock;
        return WithFaceBlock(image, BlendedFace({}, FaceGenValuesOf(coefficients), imperialValues,
                                                BlendMode::ForceFaceGen, BlendMode::ForceFaceGen));
    }

    Bytes original;
    std::string save;
};

TEST_P(DamagedSavePageTest, PreviewSaysItIsDamagedAndNoOrEnterKeepEveryFileAndYesConvertsByTheName) {
    Run([&] {
        GoToSavePage();
        ui.Type(IDC_SAVE_PATH, save);
        EXPECT_EQ(ui.Window().Control(IDC_SAVE_SUMMARY).text, GetParam().summary);

        ui.Answer(ui::kAnswerNo);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        ui.AnswerWithEnter();
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
        EXPECT_EQ(state.nameAlone, NameAloneSearch::Refused);
        EXPECT_EQ(ReadFileBytes(save), original);
        EXPECT_FALSE(PathExists(save + ".kstrv_bak"));

        ui.Answer(ui::kAnswerYes);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
        EXPECT_EQ(ui.Window().Control(IDC_RESULT_TEXT).text, "successfull.");
    });
    ASSERT_EQ(ui.boxes.size(), 3u);
    for (const ShownBox& box : ui.boxes) {
        EXPECT_EQ(box.text, Question(GetParam().problem));
        EXPECT_EQ(box.caption, "Damaged save file");
        EXPECT_EQ(box.style, ui::kQuestionYesNo | ui::kDefaultSecondButton);
    }
    EXPECT_EQ(ReadFileBytes(save), Converted());
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(RealSave, DamagedSavePageTest, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The answer is the last Next's: a Yes left in the state from an earlier pass
// does not carry over to a readable save game, which asks only of its
// player's race (an Argonian; the face is fitted to an Imperial).
class ReadableSavePageTest : public WizardFixture {};

TEST_F(ReadableSavePageTest, AsksNotWhetherToWriteByTheNameAndForgetsAnEarlierYes) {
    const std::string readable = CopyOfRealSave(dir, KherosSave());
    state.nameAlone = NameAloneSearch::Allowed;
    Run([&] {
        GoToSavePage();
        ui.Type(IDC_SAVE_PATH, readable);
        EXPECT_EQ(ui.Window().Control(IDC_SAVE_SUMMARY).text, kKheros);
        ui.Answer(ui::kAnswerYes);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_END);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Race confirmation");
    EXPECT_EQ(state.nameAlone, NameAloneSearch::Refused);
    EXPECT_EQ(ReadFileBytes(readable + ".kstrv_bak"), ReadFileBytes(RealSavePath(KherosSave())));
}

}  // namespace

}  // namespace kestrova
