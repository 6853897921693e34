#pragma once
// One run of the real wizard in Qt widgets, in this process, driven as a person
// would: typing into the controls, clicking them and the wizard's buttons,
// pressing keys, and answering every message box and file dialog that comes.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/qt/QtSheetBackend.h"
#include "gamefolders/GameFolders.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

class QTimer;

namespace kestrova {

struct SeenBox {
    std::string text;
    std::string caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

struct SeenFileDialog {
    std::string title;
    bool saveDialog = false;
    bool confirmsOverwrite = false;
    QStringList filtersShown;  // as the user reads them
    std::string folder;        // where it opened
};

class QtWizardSession {
public:
    explicit QtWizardSession(GameFolders& folders);
    ~QtWizardSession();

    // Runs the wizard modally; script acts once the start page is shown. A
    // script that leaves the wizard open fails the test, which then cancels it.
    // Returns how the sheet closed (ui::kAnswerOk or ui::kAnswerCancel).
    int Run(const std::function<void()>& script);

    // The user. Typing replaces the control's whole text.
    void Type(int id, const std::string& text);
    void Click(int id);
    // Moves the drop-down list's selection with the arrow keys to index.
    void Choose(int comboId, int index);
    void Press(WizardButton button);
    // A key pressed where the keyboard focus is.
    void PressKey(Qt::Key key);
    // Closes the wizard's window through its title bar.
    void CloseWindow();

    // Answers for the next questions, in order: ui::kAnswerYes or ui::kAnswerNo.
    // A box whose only button is OK is answered OK; a question without an
    // answer fails the test and is answered No.
    void Answer(int answer) { m_answers.push_back(answer); }
    // The next question is answered with Enter, where the box puts the keyboard focus.
    void AnswerWithEnter() { m_answers.push_back(kEnter); }
    // Choices for the next file dialogs, in order: a path typed and confirmed
    // with Enter, or Cancel.
    void ChooseFile(const std::string& path) { m_fileChoices.emplace_back(path); }
    void CancelFileDialog() { m_fileChoices.emplace_back(std::nullopt); }

    // Presses the button and expects one error box of that text, after which
    // the wizard is still on the same page.
    ::testing::AssertionResult Refused(WizardButton button, const std::string& text);
    // Clicks the page's button that opens a file dialog, and types path into it.
    ::testing::AssertionResult ChooseFileThrough(int buttonId, const std::string& path);

    // What the user saw, in order.
    std::vector<SeenBox> boxes;
    std::vector<SeenFileDialog> fileDialogs;

    // What the user sees now.
    QtDialogWindow& Page() const;
    int PageTemplate() const;
    std::string Text(int id) const { return Page().GetItemText(id); }
    bool IsEnabled(int id) const { return Page().IsItemEnabled(id); }
    bool IsChecked(int id) const { return Page().IsButtonChecked(id); }
    QPushButton& Button(WizardButton button) const;
    QtSheetWindow& Sheet() const;
    bool Running() const;

    ConversionState& State() { return m_state; }
    CWizard& Wizard() { return m_wizard; }

private:
    void Sync();
    void AnswerModal();
    void AnswerBox(QMessageBox& box);
    void AnswerFileDialog(QWidget& dialog);

    ConversionState m_state;
    CWizard m_wizard;
    QtSheetBackend m_backend;
    QTimer* m_watcher = nullptr;
    QSet<QWidget*> m_busy;             // modal windows being answered
    QSet<QWidget*> m_confirming;       // file dialogs whose choice is being confirmed
    QSet<QWidget*> m_recorded;         // file dialogs already noted
    static constexpr int kEnter = -1;  // in m_answers: Enter pressed
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_fileChoices;
};

}  // namespace kestrova
