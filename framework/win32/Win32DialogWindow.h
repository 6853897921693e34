#pragma once
// A page's live dialog window, as the page code sees it.

#include "framework/win32/Win32Api.h"

#include <map>
#include <string>

#include "framework/DialogWindow.h"

namespace kestrova {

class Win32DialogWindow : public DialogWindow {
public:
    Win32DialogWindow() = default;
    ~Win32DialogWindow() override;
    Win32DialogWindow(const Win32DialogWindow&) = delete;
    Win32DialogWindow& operator=(const Win32DialogWindow&) = delete;

    // The pictures shown in the window before are freed: its controls are gone.
    void Attach(HWND window);
    HWND Handle() const { return m_window; }

    std::string GetItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override;
    void EnableItem(int id, bool enable) override;
    bool IsItemEnabled(int id) const override;
    void SetItemImage(int id, const RgbImage& image) override;

    bool IsButtonChecked(int id) const override;
    void CheckRadioButton(int firstId, int lastId, int checkId) override;

    int ComboAddString(int id, const std::string& text) override;
    int ComboGetCount(int id) const override;
    int ComboGetCurSel(int id) const override;
    int ComboSelectString(int id, int startAfter, const std::string& text) override;

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) override;

private:
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    LRESULT SendItem(int id, UINT message, WPARAM wParam, LPARAM lParam) const;

    void FreeImages();

    HWND m_window = nullptr;
    // The bitmaps the picture controls show: a static control never frees its bitmap.
    std::map<int, HBITMAP> m_images;
};

}  // namespace kestrova
