#pragma once
// A page window made of Qt widgets from its dialog template: each control the
// matching widget at its place, in the template's tab order, with the
// template's enabled state and radio groups. Static texts that continue one
// sentence on one line (each begins where the one before it ends) are each as
// wide as their text and follow one another a space apart, as the system's
// font lays them out; Liberation Sans, narrower, would leave gaps.

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "framework/DialogTemplates.h"
#include "framework/DialogWindow.h"

class QButtonGroup;

namespace kestrova {

class QtDialogWindow : public QWidget, public DialogWindow {
public:
    // onCommand gets a control's notification: its id and ui::kButtonClicked, ui::kComboSelChange or
    // ui::kEditChange.
    QtDialogWindow(const DialogTemplate& dialog, std::function<void(int id, int notifyCode)> onCommand,
                   QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }
    const std::string& Caption() const { return m_caption; }
    // The widget of control id; null when the template has none. Controls of id
    // -1 are reached through Controls().
    QWidget* Item(int id) const;
    // Every control with its template, in template order.
    const std::vector<std::pair<ControlTemplate, QWidget*>>& Controls() const { return m_controls; }
    // The first control that takes focus by the Tab key, or null.
    QWidget* FirstTabStop() const;

    std::string GetItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override;
    void SetItemImage(int id, const RgbImage& image) override;
    void EnableItem(int id, bool enable) override;
    bool IsItemEnabled(int id) const override;
    bool IsButtonChecked(int id) const override;
    void CheckRadioButton(int firstId, int lastId, int checkId) override;
    int ComboAddString(int id, const std::string& text) override;
    int ComboGetCount(int id) const override;
    int ComboGetCurSel(int id) const override;
    int ComboSelectString(int id, int startAfter, const std::string& text) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) override;

private:
    QWidget* MakeControl(const ControlTemplate& control);
    void FindSentences();
    void LayOutSentences();

    int m_templateId;
    std::string m_caption;
    std::function<void(int, int)> m_onCommand;
    std::vector<std::pair<ControlTemplate, QWidget*>> m_controls;
    std::map<int, QWidget*> m_byId;
    QButtonGroup* m_radioGroup = nullptr;  // the group being filled while the controls are made
    // Each sentence's labels, from its first; only sentences of two labels or more.
    std::vector<std::vector<QWidget*>> m_sentences;
};

}  // namespace kestrova
