// A named pipe typed into the save page's box: opening it to read would wait
// for a writer for ever, so the preview does not open it and shows nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/wizard/WizardFixture.h"

namespace kestrova {

namespace {

class SavePreviewPipeTest : public WizardFixture {};

TEST_F(SavePreviewPipeTest, ANamedPipeInTheBoxIsNotOpenedAndShowsNothing) {
    const std::string pipe = dir.Path("pipe.ess");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Run([&] {
        GoToSavePage();
        ui.Type(IDC_SAVE_PATH, pipe);
        EXPECT_EQ(ui.Window().Control(IDC_SAVE_SUMMARY).text, "");
        EXPECT_TRUE(ui.Window().Control(IDC_SAVE_SCREENSHOT).image.IsEmpty());
    });
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace

}  // namespace kestrova
