#pragma once
// What a backend reports to the sheet it shows, and nothing else: the sheet
// implements it privately, so these calls are out of reach of page code.

namespace kestrova {

class CPropertyPage;
class DialogWindow;

enum class WizardButton { Back, Next, Finish, Cancel };

class SheetEvents {
public:
    // The sheet's window exists: show the start page.
    virtual void ActivateStartPage() = 0;
    // A page's window was made from its template, or is gone.
    virtual void PageWindowCreated(CPropertyPage& page, DialogWindow& window) = 0;
    virtual void PageWindowDestroyed(CPropertyPage& page) = 0;
    // The user pressed a frame button, or a control of the current page sent a
    // command (ui::kButtonClicked, ui::kComboSelChange, ui::kEditChange).
    virtual void ButtonPressed(WizardButton button) = 0;
    virtual void PageCommand(CPropertyPage& page, int id, int notifyCode) = 0;

protected:
    ~SheetEvents() = default;
};

}  // namespace kestrova
