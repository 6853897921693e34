#include "framework/PropertyPage.h"

#include "framework/DialogWindow.h"

namespace kestrova {

bool CPropertyPage::OnInitDialog() { return UpdateData(false); }

bool CPropertyPage::OnSetActive() { return UpdateData(false); }

bool CPropertyPage::OnKillActive() { return UpdateData(true); }

bool CPropertyPage::OnWizardNext() { return true; }

void CPropertyPage::DoDataExchange(CDataExchange*) {}

bool CPropertyPage::OnCommand(int, int) { return false; }

bool CPropertyPage::UpdateData(bool saveAndValidate) {
    CDataExchange dx(m_window, saveAndValidate);
    DoDataExchange(&dx);
    return true;
}

void CPropertyPage::CheckRadioButton(int firstId, int lastId, int checkId) {
    m_window->CheckRadioButton(firstId, lastId, checkId);
}

int CPropertyPage::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return m_window->MessageBox(text, caption, style);
}

}  // namespace kestrova
