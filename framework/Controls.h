#pragma once
// Control objects bound to a page's controls by its data exchange.

#include <string>

#include "framework/RgbImage.h"

namespace kestrova {

class DialogWindow;

class CDataExchange {
public:
    CDataExchange(DialogWindow* window, bool saveAndValidate) : m_window(window), m_bSaveAndValidate(saveAndValidate) {}

    DialogWindow* m_window;
    bool m_bSaveAndValidate;  // true: from the controls to the members
};

class CWndControl {
public:
    void Attach(DialogWindow* window, int id) {
        m_window = window;
        m_id = id;
    }
    bool IsBound() const { return m_window != nullptr; }
    int GetDlgCtrlID() const { return m_id; }

    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    void EnableWindow(bool enable);

protected:
    DialogWindow* m_window = nullptr;
    int m_id = 0;
};

class CEdit : public CWndControl {};
class CStatic : public CWndControl {};

// A static control that shows a picture (SS_BITMAP in the template).
class CPicture : public CWndControl {
public:
    void SetImage(const RgbImage& image);
    void ClearImage();
};

class CButton : public CWndControl {
public:
    bool IsChecked() const;
};

class CComboBox : public CWndControl {
public:
    int AddString(const std::string& text);
    int GetCount() const;
    int GetCurSel() const;
    int SelectString(int startAfter, const std::string& text);
};

// Binds a control object to the control with that id of the exchanging window.
void DDX_Control(CDataExchange* dx, int id, CWndControl& control);

}  // namespace kestrova
