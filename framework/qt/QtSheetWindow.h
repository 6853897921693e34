#pragma once
// The classic wizard's frame: the page, a separator, Back and Next side by
// side (Finish in Next's place), and Cancel. Every way of closing it, Escape
// and the title bar's close button among them, is a press of Cancel.

#include <QDialog>

#include <functional>

#include "framework/SheetBackend.h"

class QPushButton;

namespace kestrova {

class QtSheetWindow : public QDialog {
public:
    // pageSize: the pages' size in pixels. onButton gets every press of an
    // enabled wizard button.
    QtSheetWindow(const QFont& font, QSize pageSize, std::function<void(WizardButton)> onButton);

    // Where the page windows go.
    QWidget* PageArea() const { return m_pageArea; }
    QPushButton* Button(WizardButton button) const;

    // The state a page asked for: PSWIZB_* bits. Cancel is always enabled.
    // The keyboard, unless it is in the page (a page without a control that
    // takes it), goes to the default button, so that Enter presses it.
    void ShowWizardButtons(unsigned flags);
    // Ends the modal run with this result.
    void Close(int result);

    void reject() override;

private:
    void FocusDefaultButton();

    QWidget* m_pageArea;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    QPushButton* m_cancel;
    std::function<void(WizardButton)> m_onButton;
    bool m_closing = false;
};

}  // namespace kestrova
