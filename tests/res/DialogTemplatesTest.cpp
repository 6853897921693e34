// The page templates share one form, and hold the controls the pages address.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "res/resource.h"
#include "res/ProgramTemplates.h"

namespace kestrova {

namespace {

TEST(DialogTemplatesTest, SixPagesInTheCommonForm) {
    const auto& templates = ProgramTemplates();
    ASSERT_EQ(templates.size(), 6u);
    for (const auto& [id, dialog] : templates) {
        SCOPED_TRACE(id);
        EXPECT_GE(id, IDD_OPEN_FG);
        EXPECT_LE(id, IDD_SETTINGS);
        EXPECT_EQ(dialog.caption, "Kestrova Converter");
        EXPECT_EQ(dialog.width, 286);
        EXPECT_EQ(dialog.height, 90);
        ASSERT_FALSE(dialog.controls.empty());
        EXPECT_EQ(dialog.controls[0].kind, ControlKind::GroupBox);
    }
}

// What the system's dialog manager gives each kind of control, as the pages expect it.
TEST(DialogTemplatesTest, EveryKindOfControlHasItsStyle) {
    for (const auto& [id, dialog] : ProgramTemplates()) {
        for (const ControlTemplate& control : dialog.controls) {
            SCOPED_TRACE(std::to_string(id) + " " + control.text);
            EXPECT_TRUE(control.Has("WS_CHILD") && control.Has("WS_VISIBLE"));
            switch (control.kind) {
            case ControlKind::GroupBox: EXPECT_FALSE(control.Has("WS_TABSTOP")); break;
            case ControlKind::Static: EXPECT_TRUE(control.Has("SS_LEFT") && control.Has("WS_GROUP")); break;
            // Keeps its place and size whatever picture it shows.
            case ControlKind::Picture:
                EXPECT_TRUE(control.Has("SS_CENTERIMAGE") && !control.Has("WS_TABSTOP"));
                break;
            case ControlKind::Edit:
                EXPECT_TRUE(control.Has("WS_BORDER") && control.Has("ES_AUTOHSCROLL") && control.Has("WS_TABSTOP"));
                break;
            case ControlKind::PushButton:
            case ControlKind::RadioButton: EXPECT_TRUE(control.Has("WS_TABSTOP")); break;
            case ControlKind::ComboBox:
                EXPECT_TRUE(control.Has("CBS_DROPDOWN") && control.Has("WS_VSCROLL") && !control.Has("CBS_SORT"));
                break;
            }
        }
    }
}

bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The save game's summary and screenshot were added in the page's free room:
// the controls it had keep their places, and the new ones cover none of them.
TEST(DialogTemplatesTest, TheSavePagesPreviewLiesInItsFreeRoom) {
    const DialogTemplate& page = ProgramTemplates().at(IDD_SAVE_ESS);
    struct Place {
        int id;
        const char* text;
        int x, y, width, height;
    };
    const Place kept[] = {
        {-1, "Please select one of your Oblivion save file.", 0, 0, 282, 84},
        {-1, "Your original save file will be backed up.", 6, 72, 127, 8},
        {IDC_SAVE_PATH, "", 6, 36, 216, 14},
        {IDC_BROWSE, "Browse", 228, 36, 50, 14},
    };
    ASSERT_EQ(page.controls.size(), 6u);
    for (std::size_t i = 0; i < std::size(kept); ++i) {
        const ControlTemplate& control = page.controls[i];
        SCOPED_TRACE(kept[i].text);
        EXPECT_EQ(control.id, kept[i].id);
        EXPECT_EQ(control.text, kept[i].text);
        EXPECT_EQ((std::vector<int>{control.x, control.y, control.width, control.height}),
                  (std::vector<int>{kept[i].x, kept[i].y, kept[i].width, kept[i].height}));
    }
    const ControlTemplate& box = page.controls[0];
    for (const int id : {IDC_SAVE_SUMMARY, IDC_SAVE_SCREENSHOT}) {
        const auto added = std::find_if(page.controls.begin(), page.controls.end(),
                                        [id](const ControlTemplate& control) { return control.id == id; });
        ASSERT_NE(added, page.controls.end()) << id;
        EXPECT_TRUE(added->x >= box.x + 6 && added->x + added->width <= box.x + box.width - 4 &&
                    added->y >= box.y + 10 && added->y + added->height <= box.y + box.height - 2)
            << id << " lies inside the group box's frame";
        for (const ControlTemplate& other : page.controls) {
            if (&other == &*added || other.kind == ControlKind::GroupBox) continue;
            EXPECT_FALSE(Overlap(*added, other)) << id << " covers \"" << other.text << "\" (" << other.id << ")";
        }
    }
    EXPECT_EQ(page.controls[4].kind, ControlKind::Static);
    EXPECT_EQ(page.controls[5].kind, ControlKind::Picture);
}

}  // namespace

}  // namespace kestrova
