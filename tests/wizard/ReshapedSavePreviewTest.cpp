// The save page's preview of Kheros's real save game reshaped at the reader's
// buffer edges (screenshots of other sizes, a grown player's record): the
// player's line and the whole screenshot, as of the save the game left.
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/ReshapedRealSave.h"
#include "tests/fixtures/SavePreviewSamples.h"
#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

class ReshapedSavePreviewTest : public WizardFixture, public testing::WithParamInterface<ReshapedSave> {};

TEST_P(ReshapedSavePreviewTest, ShowsThePlayersLineAndTheWholeScreenshot) {
    const ReshapedSave& save = GetParam();
    const std::string path = dir.Path("Save325Kheros.ess");
    WriteFileBytes(path, save.bytes);
    Run([&] {
        GoToSavePage();
        ui.Type(IDC_SAVE_PATH, path);
        EXPECT_EQ(ui.Window().Control(IDC_SAVE_SUMMARY).text, kRealSavePreviewFiles[0].summary);
        const RgbImage& shown = ui.Window().Control(IDC_SAVE_SCREENSHOT).image;
        EXPECT_EQ(shown.width, static_cast<int>(save.width));
        EXPECT_EQ(shown.height, static_cast<int>(save.height));
        EXPECT_EQ(shown.pixels, save.pixels);
    });
    EXPECT_EQ(ReadFileBytes(path), save.bytes);
}

INSTANTIATE_TEST_SUITE_P(AtTheBuffersEdges, ReshapedSavePreviewTest, testing::ValuesIn(ReshapedKherosSaves()),
                         [](const testing::TestParamInfo<ReshapedSave>& info) { return info.param.name; });

}  // namespace

}  // namespace kestrova
