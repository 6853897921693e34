#pragma once
// A page window in memory, made from the page's template in res/dialogs.rc.

#include <string>
#include <vector>

#include "framework/DialogWindow.h"
#include "framework/DialogTemplates.h"

namespace kestrova {

class FakeSheetBackend;

struct FakeControl {
    ControlTemplate source;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> items;  // combo box list
    int selection = -1;
    RgbImage image;  // a picture control's picture, as the page gave it; empty: none
};

class FakeDialogWindow : public DialogWindow {
public:
    FakeDialogWindow(const DialogTemplate& dialog, FakeSheetBackend& owner);

    int TemplateId() const { return m_templateId; }
    // Fails the test when the template has no control of that id.
    FakeControl& Control(int id);
    const FakeControl& Control(int id) const;
    // What an automatic radio button does when clicked: checks itself and
    // clears the others of its group (from a WS_GROUP control to the next).
    void ClickRadio(int id);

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
    int m_templateId;
    std::vector<FakeControl> m_controls;
    FakeSheetBackend& m_owner;
};

}  // namespace kestrova
