#pragma once
// A sheet backend in memory. A test runs the sheet modally with a script that
// acts as the user would (typing, clicking, pressing the wizard buttons) and
// looks at what the sheet and its pages did.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/DialogWindow.h"
#include "framework/SheetBackend.h"
#include "tests/framework/fakes/FakeDialogWindow.h"

namespace kestrova {

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned style = 0;
};

class FakeSheetBackend : public SheetBackend {
public:
    // Runs sheet.DoModal with this backend; the script runs once the start page
    // is active. Returns the sheet's result, or -1 when the script left it open.
    int Run(CPropertySheet& sheet, const std::function<void()>& script);

    // The user. Acting on a disabled button or control fails the test.
    void Press(WizardButton button);
    // Replaces the control's text; an edit box tells its page of the change.
    void Type(int id, const std::string& text);
    void Click(int id);
    void Choose(int comboId, int index);

    // Answers for the next modal boxes, in order. Without one an error box is
    // answered OK and a question fails the test.
    void Answer(int answer) { m_answers.push_back(answer); }
    // The next modal box is answered with Enter: its default button, the
    // first unless the style makes it the second (ui::kDefaultSecondButton).
    void AnswerWithEnter() { m_answers.push_back(kEnter); }
    // Choices for the next file dialogs, in order: a path, or cancel.
    void ChooseFile(const std::string& path) { m_fileChoices.emplace_back(path); }
    void CancelFileDialog() { m_fileChoices.emplace_back(std::nullopt); }

    // What the user sees.
    FakeDialogWindow& Window();                   // the current page's window
    int CurrentTemplate() const;                  // 0: none
    std::vector<int> PageTemplates() const;       // the sheet's page list, as shown
    unsigned Buttons() const;                     // the last wizard button request
    int WindowsMade(int templateId) const;        // windows made from that template so far

    // What was recorded, in order.
    std::vector<unsigned> buttonRequests;
    std::vector<ShownBox> boxes;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<std::string> errors;  // the framework's error reports
    unsigned long sheetStyle = 0;
    std::vector<std::pair<int, bool>> icons;  // (resource, big icon)
    bool ended = false;

    // SheetBackend.
    int RunModal(CPropertySheet& sheet, SheetEvents& events) override;
    void InsertPage(int index, CPropertyPage& page) override;
    void RemovePage(int index, CPropertyPage& page) override;
    void ShowPage(int index, CPropertyPage& page) override;
    void PostWizardButtons(unsigned flags) override { buttonRequests.push_back(flags); }
    void AddSheetStyle(unsigned long style) override { sheetStyle |= style; }
    void SetSheetIcon(int iconResourceId, bool bigIcon) override { icons.emplace_back(iconResourceId, bigIcon); }
    void EndModal(int result) override;
    void ReportError(const std::string& text) override { errors.push_back(text); }

    // For the fake windows.
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned style);
    bool ShowFileDialog(const FileDialogRequest& request, std::string& chosenPath);
    // The text of the edit box id of that window has changed.
    void EditChanged(const FakeDialogWindow& window, int id);

private:
    void DestroyWindow(CPropertyPage& page);

    CPropertySheet* m_sheet = nullptr;
    SheetEvents* m_events = nullptr;
    std::function<void()> m_script;
    std::vector<CPropertyPage*> m_shownList;  // as the sheet reported it
    std::map<CPropertyPage*, std::unique_ptr<FakeDialogWindow>> m_windows;
    std::map<int, int> m_windowsMade;
    CPropertyPage* m_current = nullptr;
    int m_result = -1;
    static constexpr int kEnter = -1;  // in m_answers: the box's default button
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_fileChoices;
};

}  // namespace kestrova
