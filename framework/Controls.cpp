#include "framework/Controls.h"

#include "framework/DialogWindow.h"

namespace kestrova {

std::string CWndControl::GetWindowText() const { return m_window->GetItemText(m_id); }

void CWndControl::SetWindowText(const std::string& text) { m_window->SetItemText(m_id, text); }

void CWndControl::EnableWindow(bool enable) { m_window->EnableItem(m_id, enable); }

void CPicture::SetImage(const RgbImage& image) { m_window->SetItemImage(m_id, image); }

void CPicture::ClearImage() { m_window->SetItemImage(m_id, RgbImage{}); }

bool CButton::IsChecked() const { return m_window->IsButtonChecked(m_id); }

int CComboBox::AddString(const std::string& text) { return m_window->ComboAddString(m_id, text); }

int CComboBox::GetCount() const { return m_window->ComboGetCount(m_id); }

int CComboBox::GetCurSel() const { return m_window->ComboGetCurSel(m_id); }

int CComboBox::SelectString(int startAfter, const std::string& text) {
    return m_window->ComboSelectString(m_id, startAfter, text);
}

void DDX_Control(CDataExchange* dx, int id, CWndControl& control) { control.Attach(dx->m_window, id); }

}  // namespace kestrova
