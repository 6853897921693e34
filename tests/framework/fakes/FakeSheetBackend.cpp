#include "tests/framework/fakes/FakeSheetBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "framework/UiConstants.h"
#include "res/ProgramTemplates.h"

namespace kestrova {

int FakeSheetBackend::Run(CPropertySheet& sheet, const std::function<void()>& script) {
    m_script = script;
    return sheet.DoModal(*this);
}

int FakeSheetBackend::RunModal(CPropertySheet& sheet, SheetEvents& events) {
    m_sheet = &sheet;
    m_events = &events;
    for (int i = 0; i < sheet.GetPageCount(); ++i) m_shownList.push_back(sheet.GetPage(i));
    sheet.PreSubclassWindow();
    sheet.OnInitDialog();
    events.ActivateStartPage();
    if (m_script) m_script();
    while (!m_windows.empty()) DestroyWindow(*m_windows.begin()->first);
    m_current = nullptr;
    return ended ? m_result : -1;
}

void FakeSheetBackend::InsertPage(int index, CPropertyPage& page) {
    m_shownList.insert(m_shownList.begin() + index, &page);
}

void FakeSheetBackend::RemovePage(int index, CPropertyPage& page) {
    ASSERT_EQ(m_shownList.at(static_cast<size_t>(index)), &page);
    m_shownList.erase(m_shownList.begin() + index);
    if (m_windows.count(&page)) DestroyWindow(page);
    if (m_current == &page) m_current = nullptr;
}

void FakeSheetBackend::ShowPage(int index, CPropertyPage& page) {
    ASSERT_EQ(m_shownList.at(static_cast<size_t>(index)), &page);
    if (!m_windows.count(&page)) {
        const auto& templates = ProgramTemplates();
        const auto dialog = templates.find(page.GetTemplateId());
        ASSERT_NE(dialog, templates.end()) << "no template " << page.GetTemplateId();
        auto& window = m_windows[&page];
        window = std::make_unique<FakeDialogWindow>(dialog->second, *this);
        ++m_windowsMade[page.GetTemplateId()];
        m_events->PageWindowCreated(page, *window);
    }
    m_current = &page;
}

void FakeSheetBackend::DestroyWindow(CPropertyPage& page) {
    m_events->PageWindowDestroyed(page);
    m_windows.erase(&page);
}

void FakeSheetBackend::EndModal(int result) {
    ended = true;
    m_result = result;
}

void FakeSheetBackend::Press(WizardButton button) {
    ASSERT_FALSE(ended) << "the sheet has closed";
    const unsigned needed = button == WizardButton::Back     ? ui::kWizardBack
                            : button == WizardButton::Next   ? ui::kWizardNext
                            : button == WizardButton::Finish ? ui::kWizardFinish
                                                             : 0;
    ASSERT_TRUE(needed == 0 || (Buttons() & needed) != 0) << "button " << static_cast<int>(button) << " disabled";
    m_events->ButtonPressed(button);
}

void FakeSheetBackend::Type(int id, const std::string& text) {
    FakeControl& control = Window().Control(id);
    ASSERT_TRUE(control.enabled) << "control " << id << " is disabled";
    control.text = text;
    if (control.source.kind == ControlKind::Edit) EditChanged(Window(), id);
}

void FakeSheetBackend::EditChanged(const FakeDialogWindow& window, int id) {
    const auto owner = std::find_if(m_windows.begin(), m_windows.end(),
                                    [&](const auto& shown) { return shown.second.get() == &window; });
    if (owner != m_windows.end()) m_events->PageCommand(*owner->first, id, ui::kEditChange);
}

void FakeSheetBackend::Click(int id) {
    FakeControl& control = Window().Control(id);
    ASSERT_TRUE(control.enabled) << "control " << id << " is disabled";
    if (control.source.kind == ControlKind::RadioButton) Window().ClickRadio(id);
    m_events->PageCommand(*m_current, id, ui::kButtonClicked);
}

void FakeSheetBackend::Choose(int comboId, int index) {
    FakeControl& combo = Window().Control(comboId);
    ASSERT_TRUE(combo.enabled) << "control " << comboId << " is disabled";
    combo.selection = index;
    combo.text = combo.items.at(static_cast<size_t>(index));
    m_events->PageCommand(*m_current, comboId, ui::kComboSelChange);
}

FakeDialogWindow& FakeSheetBackend::Window() {
    if (!m_current) throw std::logic_error("no page is shown");
    return *m_windows.at(m_current);
}

int FakeSheetBackend::CurrentTemplate() const { return m_current ? m_current->GetTemplateId() : 0; }

std::vector<int> FakeSheetBackend::PageTemplates() const {
    std::vector<int> templates;
    for (int i = 0; i < m_sheet->GetPageCount(); ++i) templates.push_back(m_sheet->GetPage(i)->GetTemplateId());
    std::vector<int> shown;
    for (const CPropertyPage* page : m_shownList) shown.push_back(page->GetTemplateId());
    EXPECT_EQ(shown, templates) << "the backend was not told of every change of the page list";
    return templates;
}

unsigned FakeSheetBackend::Buttons() const { return buttonRequests.empty() ? 0 : buttonRequests.back(); }

int FakeSheetBackend::WindowsMade(int templateId) const {
    const auto found = m_windowsMade.find(templateId);
    return found == m_windowsMade.end() ? 0 : found->second;
}

int FakeSheetBackend::ShowMessageBox(const std::string& text, const std::string& caption, unsigned style) {
    boxes.push_back({text, caption, style});
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        if (answer != kEnter) return answer;
        const bool yesNo = (style & 0x0F) == (ui::kQuestionYesNo & 0x0F);
        if (!yesNo) return ui::kAnswerOk;
        return (style & ui::kDefaultSecondButton) ? ui::kAnswerNo : ui::kAnswerYes;
    }
    if (style == ui::kErrorOk) return ui::kAnswerOk;
    ADD_FAILURE() << "no answer given for the question \"" << text << "\"";
    return ui::kAnswerNo;
}

bool FakeSheetBackend::ShowFileDialog(const FileDialogRequest& request, std::string& chosenPath) {
    fileDialogs.push_back(request);
    if (m_fileChoices.empty()) {
        ADD_FAILURE() << "no choice given for the file dialog";
        return false;
    }
    const std::optional<std::string> choice = m_fileChoices.front();
    m_fileChoices.pop_front();
    if (!choice) return false;
    chosenPath = *choice;
    return true;
}

}  // namespace kestrova
