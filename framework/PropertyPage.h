#pragma once
// A wizard page built from a dialog template. The page object lives for the
// whole run; its window exists only while the sheet shows it or keeps it.

#include <string>

#include "framework/Controls.h"

namespace kestrova {

class CPropertySheet;
class DialogWindow;

class CPropertyPage {
public:
    explicit CPropertyPage(int templateId) : m_templateId(templateId) {}
    virtual ~CPropertyPage() = default;
    CPropertyPage(const CPropertyPage&) = delete;
    CPropertyPage& operator=(const CPropertyPage&) = delete;

    // What a page calls.
    int GetTemplateId() const { return m_templateId; }
    CPropertySheet* GetParentSheet() const { return m_sheet; }
    // Null while the page has no window.
    DialogWindow* GetWindow() const { return m_window; }

    // What a page overrides.
    // The window was made from the template. Base: data exchange into the controls.
    virtual bool OnInitDialog();
    // The page is about to become active; false refuses. Base: data exchange into the controls.
    virtual bool OnSetActive();
    // The page is about to be left by Back or Next; false keeps it. Base: data
    // exchange from the controls, which accepts.
    virtual bool OnKillActive();
    // The page is about to be left by Next and its leave check accepted: the
    // last word before the wizard moves on; false keeps it. Back does not ask
    // it. Base: accepts.
    virtual bool OnWizardNext();
    virtual void DoDataExchange(CDataExchange* dx);
    // The page's command map: a control's notification. True when handled.
    virtual bool OnCommand(int id, int notifyCode);

    // Runs DoDataExchange in one direction. Kept because page code written for
    // MFC-style frameworks calls it to move data between controls and members.
    bool UpdateData(bool saveAndValidate);
    // Checks checkId and clears the other buttons from firstId to lastId.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // A modal message box owned by the page.
    int MessageBox(const std::string& text, const std::string& caption, unsigned style);

    // The page's header flags (ui::kPageHasHelp and the like), public because
    // the sheet's owner sets them directly, as MFC-style page code does.
    unsigned m_pspFlags = 0;

private:
    friend class CPropertySheet;
    int m_templateId;
    CPropertySheet* m_sheet = nullptr;
    DialogWindow* m_window = nullptr;
};

}  // namespace kestrova
