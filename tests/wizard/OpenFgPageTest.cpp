// The FaceGen file page: what it refuses, and its Browse button.
#include <gtest/gtest.h>

#include <optional>

#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

struct RefusalCase {
    const char* name;
    std::optional<Bytes> file;  // written as "face.fg" and typed; else typed as text
    const char* text;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class OpenFgRefusalTest : public WizardFixture, public testing::WithParamInterface<RefusalCase> {};

TEST_P(OpenFgRefusalTest, NextStaysOnThePageWithTheStateUntouched) {
    const RefusalCase& c = GetParam();
    const std::string typed = c.file ? WriteFile("face.fg", *c.file) : std::string(c.text);
    Run([&] {
        ui.Type(IDC_FACEGEN_PATH, typed);
        ui.Press(WizardButton::Next);
        EXPECT_EQ(ui.CurrentTemplate(), IDD_OPEN_FG);
        EXPECT_EQ(ui.PageTemplates(), kStartPages);
        EXPECT_EQ(ui.Window().Control(IDC_FACEGEN_PATH).text, typed);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].style, ui::kErrorOk);
    EXPECT_EQ(state.faceGenValues, FaceValues{});
    EXPECT_FALSE(state.texture.HasBuffer());
}

const Bytes kWhole = BuildFaceGenFile(SampleCoefficients(1));

INSTANTIATE_TEST_SUITE_P(
    Inputs, OpenFgRefusalTest,
    testing::Values(RefusalCase{"Empty", std::nullopt, "", "You shouldn't leave the edit box empty."},
                    RefusalCase{"Blanks", std::nullopt, "   ", "Unable to open file."},
                    RefusalCase{"Missing", std::nullopt, "no such folder/face.fg", "Unable to open file."},
                    RefusalCase{"TooShort", CutFile(kWhole, 299), "", "This is not a valid FaceGen file."},
                    RefusalCase{"TextureNotHeld", BuildFaceGenFileWithCount(SampleCoefficients(1), 50, Bytes(49, 1)),
                                "", "This is not a valid FaceGen file."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

class OpenFgPageTest : public WizardFixture {};

TEST_F(OpenFgPageTest, BrowseReplacesTheTextOnlyWhenConfirmed) {
    Run([&] {
        ui.Type(IDC_FACEGEN_PATH, "typed.fg");
        ui.CancelFileDialog();
        ui.Click(IDC_BROWSE_FACEGEN);
        EXPECT_EQ(ui.Window().Control(IDC_FACEGEN_PATH).text, "typed.fg");

        ui.ChooseFile("C:\\Faces\\chosen.fg");
        ui.Click(IDC_BROWSE_FACEGEN);
        EXPECT_EQ(ui.Window().Control(IDC_FACEGEN_PATH).text, "C:\\Faces\\chosen.fg");
    });
    ASSERT_EQ(ui.fileDialogs.size(), 2u);
    const FileDialogRequest& request = ui.fileDialogs[0];
    EXPECT_TRUE(request.openDialog);
    EXPECT_EQ(
        request.filter,
        "FaceGen files (*.fg)|*.fg|Oblivion save files (*.ess;*.kstrv_bak)|*.ess;*.kstrv_bak|All files (*.*)|*.*||");
    EXPECT_EQ(request.flags, ui::kFileHideReadOnly | ui::kFileOverwritePrompt);
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.initialFolder, "");
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace

}  // namespace kestrova
