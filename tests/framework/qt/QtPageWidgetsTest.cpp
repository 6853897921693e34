// The page windows the Qt backend makes from the templates: the matching
// widget for each control, at its place in dialog units, in tab order, with
// its enabled state, radio groups and drop-down list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <utility>
#include <vector>

#include "framework/qt/DialogUnits.h"
#include "framework/qt/QtDialogWindow.h"
#include "framework/UiConstants.h"
#include "res/ProgramTemplates.h"
#include "res/resource.h"

namespace kestrova {

namespace {

const char* ClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::GroupBox:
        return "QGroupBox";
    case ControlKind::Static:
        return "QLabel";
    case ControlKind::Picture:
        return "QLabel";
    case ControlKind::Edit:
        return "QLineEdit";
    case ControlKind::PushButton:
        return "QPushButton";
    case ControlKind::RadioButton:
        return "QRadioButton";
    case ControlKind::ComboBox:
        return "QComboBox";
    }
    return "";
}

using Commands = std::vector<std::pair<int, int>>;

// The result page's two sentences, each begun by a label and run on by the one
// the page fills in, with every text the page gives that one.
struct Sentence {
    const char* start;
    int id;
    std::vector<std::string> endings;
};
const std::vector<Sentence> kResultSentences = {
    {"Importing the FaceGen file into the Oblivion save file was",
     IDC_RESULT_TEXT,
     {"not successfull.", "successfull."}},
    {"Your orignial save file has", IDC_BACKUP_TEXT, {"not been backed up.", "been backed up as:\n"}},
};

bool InSentence(int templateId, const ControlTemplate& control) {
    if (templateId != IDD_END) return false;
    for (const Sentence& sentence : kResultSentences)
        if (control.text == sentence.start || control.id == sentence.id) return true;
    return false;
}

const std::pair<ControlTemplate, QWidget*>* ControlOf(const QtDialogWindow& page, const std::string& text) {
    for (const auto& control : page.Controls())
        if (control.first.text == text) return &control;
    return nullptr;
}

TEST(QtPageWidgetsTest, EveryControlBecomesItsWidgetAtItsPlaceWithItsStateAndText) {
    for (const auto& [id, dialog] : ProgramTemplates()) {
        QtDialogWindow page(dialog, [](int, int) {});
        const DialogUnits units(page.font());
        EXPECT_EQ(page.size(), QSize(units.ToPixelsX(286), units.ToPixelsY(90))) << id;
        ASSERT_EQ(page.Controls().size(), dialog.controls.size());
        for (const auto& [control, widget] : page.Controls()) {
            SCOPED_TRACE(std::to_string(id) + " \"" + control.text + "\" " + std::to_string(control.id));
            EXPECT_STREQ(widget->metaObject()->className(), ClassOf(control.kind));
            const QRect place = units.ToPixels(control.x, control.y, control.width, control.height);
            // The labels of a sentence are placed by their texts (below).
            if (!InSentence(id, control)) {
                EXPECT_EQ(widget->pos(), place.topLeft());
                EXPECT_EQ(widget->width(), place.width());
            }
            // A drop-down list's template height is that of its opened list.
            if (control.kind != ControlKind::ComboBox)
                EXPECT_EQ(widget->height(), place.height());
            else
                EXPECT_LT(widget->height(), place.height());
            EXPECT_EQ(widget->isEnabledTo(&page), !control.Has("WS_DISABLED"));
            if (control.id != -1) EXPECT_EQ(page.GetItemText(control.id), control.text);
            if (control.kind == ControlKind::Static) {
                EXPECT_TRUE(qobject_cast<QLabel*>(widget)->alignment() & Qt::AlignLeft);
            }
        }
    }
}

TEST(QtPageWidgetsTest, TheResultPagesSentencesRunOnASpaceApartEachLabelAsWideAsItsText) {
    QtDialogWindow page(ProgramTemplates().at(IDD_END), [](int, int) {});
    page.show();
    const DialogUnits units(page.font());
    const QFontMetrics metrics(page.font());
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (const Sentence& sentence : kResultSentences) {
        const auto* start = ControlOf(page, sentence.start);
        ASSERT_TRUE(start) << sentence.start;
        auto* first = qobject_cast<QLabel*>(start->second);
        auto* last = qobject_cast<QLabel*>(page.Item(sentence.id));
        ASSERT_TRUE(first && last) << sentence.start;
        for (const std::string& ending : sentence.endings) {
            SCOPED_TRACE(std::string(sentence.start) + " / " + ending);
            page.SetItemText(sentence.id, ending);
            for (QLabel* label : {first, last}) {
                // As wide as its text: wider leaves a gap, narrower wraps it.
                const int textWidth = metrics.horizontalAdvance(label->text().section(QLatin1Char('\n'), 0, 0));
                EXPECT_GE(label->width(), textWidth) << label->text().toStdString();
                EXPECT_LE(label->width(), textWidth + 1) << label->text().toStdString();
                EXPECT_EQ(label->heightForWidth(label->width()), label->heightForWidth(QWIDGETSIZE_MAX))
                    << label->text().toStdString() << " wraps";
            }
            const ControlTemplate& control = start->first;
            EXPECT_EQ(first->pos(), units.ToPixels(control.x, control.y, control.width, control.height).topLeft());
            EXPECT_EQ(last->x() - (first->x() + first->width()), space);
            EXPECT_EQ(last->y(), first->y());
        }
    }
}

TEST(QtPageWidgetsTest, TabGoesThroughTheTabStopsInTemplateOrder) {
    for (const auto& [id, dialog] : ProgramTemplates()) {
        QtDialogWindow page(dialog, [](int, int) {});
        std::vector<QWidget*> expected;
        for (const auto& [control, widget] : page.Controls())
            if (control.Has("WS_TABSTOP")) expected.push_back(widget);
        std::vector<QWidget*> chain;
        for (QWidget* next = page.nextInFocusChain(); next != &page; next = next->nextInFocusChain())
            if ((next->focusPolicy() & Qt::TabFocus) && next->parentWidget() == &page) chain.push_back(next);
        EXPECT_EQ(chain, expected) << id;
    }
}

TEST(QtPageWidgetsTest, ARadioClickChecksItAloneInItsGroupAndReachesThePage) {
    Commands commands;
    QtDialogWindow page(ProgramTemplates().at(IDD_SETTINGS),
                        [&](int id, int code) { commands.emplace_back(id, code); });
    page.show();
    page.CheckRadioButton(IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, IDC_SHAPE_FORCE_FACEGEN);
    page.CheckRadioButton(IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, IDC_TONE_FORCE_FACEGEN);
    EXPECT_TRUE(commands.empty());

    QWidget* allowRacial = page.Item(IDC_SHAPE_ALLOW_RACIAL);
    QTest::mouseClick(allowRacial, Qt::LeftButton, Qt::NoModifier,
                      QPoint(allowRacial->height() / 2, allowRacial->height() / 2));
    EXPECT_EQ(commands, (Commands{{IDC_SHAPE_ALLOW_RACIAL, ui::kButtonClicked}}));
    for (int id = IDC_SHAPE_KEEP; id <= IDC_TONE_FORCE_FACEGEN; ++id)
        EXPECT_EQ(page.IsButtonChecked(id), id == IDC_SHAPE_ALLOW_RACIAL || id == IDC_TONE_FORCE_FACEGEN) << id;

    // The program may clear a whole group.
    page.CheckRadioButton(IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, 0);
    for (int id = IDC_TONE_KEEP; id <= IDC_TONE_FORCE_FACEGEN; ++id) EXPECT_FALSE(page.IsButtonChecked(id)) << id;
}

TEST(QtPageWidgetsTest, AnArrowKeyChecksTheNextEnabledRadioOfTheGroupWithAClick) {
    Commands commands;
    QtDialogWindow page(ProgramTemplates().at(IDD_SETTINGS),
                        [&](int id, int code) { commands.emplace_back(id, code); });
    page.show();
    page.CheckRadioButton(IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, IDC_SHAPE_KEEP);
    page.CheckRadioButton(IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, IDC_TONE_FORCE_FACEGEN);
    // A disabled button is passed over, as the system's dialogs pass it.
    page.EnableItem(IDC_SHAPE_ALLOW_RACIAL, false);

    QTest::keyClick(page.Item(IDC_SHAPE_KEEP), Qt::Key_Down);
    EXPECT_EQ(commands, (Commands{{IDC_SHAPE_FORCE_FACEGEN, ui::kButtonClicked}}));
    EXPECT_TRUE(page.IsButtonChecked(IDC_SHAPE_FORCE_FACEGEN));
    EXPECT_FALSE(page.IsButtonChecked(IDC_SHAPE_KEEP));

    // Onto a button already checked: the keyboard moves, and nothing is clicked.
    QTest::keyClick(page.Item(IDC_TONE_KEEP), Qt::Key_Up);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_TRUE(page.IsButtonChecked(IDC_TONE_FORCE_FACEGEN));
    EXPECT_TRUE(page.IsButtonChecked(IDC_SHAPE_FORCE_FACEGEN));
}

TEST(QtPageWidgetsTest, TheRaceListSelectsAsTheSystemsComboBoxDoes) {
    Commands commands;
    QtDialogWindow page(ProgramTemplates().at(IDD_SELECT_RACE),
                        [&](int id, int code) { commands.emplace_back(id, code); });
    page.show();
    for (const char* item : {"Breton", "Dark Elf", "Dremora", "Nord"}) page.ComboAddString(IDC_RACE_LIST, item);
    // Adding selects nothing.
    EXPECT_EQ(page.ComboGetCount(IDC_RACE_LIST), 4);
    EXPECT_EQ(page.ComboGetCurSel(IDC_RACE_LIST), -1);
    EXPECT_EQ(page.GetItemText(IDC_RACE_LIST), "");

    struct Search {
        int startAfter;
        const char* text;
        int found;
        int selected;
    };
    const Search searches[] = {
        {-1, "d", 1, 1},          // the first that begins so, ignoring case
        {1, "D", 2, 2},           // after the one given
        {2, "dark", 1, 1},        // on from the top after the last
        {-1, "Imperial", -1, 1},  // none: the selection stays
    };
    for (const Search& s : searches) {
        EXPECT_EQ(page.ComboSelectString(IDC_RACE_LIST, s.startAfter, s.text), s.found) << s.text;
        EXPECT_EQ(page.ComboGetCurSel(IDC_RACE_LIST), s.selected) << s.text;
    }
    EXPECT_EQ(page.GetItemText(IDC_RACE_LIST), "Dark Elf");
    EXPECT_TRUE(commands.empty());

    // The user's choice is a selection change; typed text is the list's text.
    QTest::keyClick(page.Item(IDC_RACE_LIST), Qt::Key_Down);
    EXPECT_EQ(commands, (Commands{{IDC_RACE_LIST, ui::kComboSelChange}}));
    EXPECT_EQ(page.ComboGetCurSel(IDC_RACE_LIST), 2);
    page.SetItemText(IDC_RACE_LIST, "Kestrova");
    EXPECT_EQ(page.GetItemText(IDC_RACE_LIST), "Kestrova");
}

}  // namespace

}  // namespace kestrova
