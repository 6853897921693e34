#include "tests/framework/fakes/FakeDialogWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tests/framework/fakes/FakeSheetBackend.h"

namespace kestrova {

namespace {

bool StartsWithIgnoringCase(const std::string& item, const std::string& prefix) {
    if (prefix.size() > item.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), item.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

FakeDialogWindow::FakeDialogWindow(const DialogTemplate& dialog, FakeSheetBackend& owner)
    : m_templateId(dialog.id), m_owner(owner) {
    for (const ControlTemplate& source : dialog.controls) {
        FakeControl control;
        control.source = source;
        control.text = source.text;
        control.enabled = !source.Has("WS_DISABLED");
        m_controls.push_back(control);
    }
}

FakeControl& FakeDialogWindow::Control(int id) {
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [id](const FakeControl& control) { return control.source.id == id; });
    if (id == -1 || found == m_controls.end()) {
        ADD_FAILURE() << "template " << m_templateId << " has no control " << id;
        throw std::out_of_range("no such control");
    }
    return *found;
}

const FakeControl& FakeDialogWindow::Control(int id) const { return const_cast<FakeDialogWindow*>(this)->Control(id); }

void FakeDialogWindow::ClickRadio(int id) {
    const auto clicked = std::find_if(m_controls.begin(), m_controls.end(),
                                      [id](const FakeControl& control) { return control.source.id == id; });
    ASSERT_NE(clicked, m_controls.end());
    auto first = clicked;
    while (first != m_controls.begin() && !first->source.Has("WS_GROUP")) --first;
    auto last = clicked + 1;
    while (last != m_controls.end() && !last->source.Has("WS_GROUP")) ++last;
    for (auto control = first; control != last; ++control)
        if (control->source.kind == ControlKind::RadioButton) control->checked = control == clicked;
}

std::string FakeDialogWindow::GetItemText(int id) const { return Control(id).text; }

// As the system's edit box, a text set by the program is told as a change too.
void FakeDialogWindow::SetItemText(int id, const std::string& text) {
    FakeControl& control = Control(id);
    control.text = text;
    if (control.source.kind == ControlKind::Edit) m_owner.EditChanged(*this, id);
}

void FakeDialogWindow::SetItemImage(int id, const RgbImage& image) {
    FakeControl& control = Control(id);
    EXPECT_EQ(control.source.kind, ControlKind::Picture) << "control " << id << " shows no picture";
    control.image = image;
}

void FakeDialogWindow::EnableItem(int id, bool enable) { Control(id).enabled = enable; }

bool FakeDialogWindow::IsItemEnabled(int id) const { return Control(id).enabled; }

bool FakeDialogWindow::IsButtonChecked(int id) const { return Control(id).checked; }

void FakeDialogWindow::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) Control(id).checked = id == checkId;
}

int FakeDialogWindow::ComboAddString(int id, const std::string& text) {
    FakeControl& combo = Control(id);
    combo.items.push_back(text);
    return static_cast<int>(combo.items.size()) - 1;
}

int FakeDialogWindow::ComboGetCount(int id) const { return static_cast<int>(Control(id).items.size()); }

int FakeDialogWindow::ComboGetCurSel(int id) const { return Control(id).selection; }

// As the system's combo box: the search goes on from the top after the last
// item, and a failed search leaves the selection as it was.
int FakeDialogWindow::ComboSelectString(int id, int startAfter, const std::string& text) {
    FakeControl& combo = Control(id);
    const int count = static_cast<int>(combo.items.size());
    for (int step = 1; step <= count; ++step) {
        const int index = (startAfter + step + count) % count;
        if (StartsWithIgnoringCase(combo.items[static_cast<size_t>(index)], text)) {
            combo.selection = index;
            combo.text = combo.items[static_cast<size_t>(index)];
            return index;
        }
    }
    return -1;
}

int FakeDialogWindow::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return m_owner.ShowMessageBox(text, caption, style);
}

bool FakeDialogWindow::RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) {
    return m_owner.ShowFileDialog(request, chosenPath);
}

}  // namespace kestrova
