#pragma once
// The live window of one page, as the page code sees it: its controls by id, and
// the modal boxes it owns. The Windows build implements it over a real dialog;
// the native tests implement it over the same templates, in memory.

#include <string>

#include "framework/RgbImage.h"

namespace kestrova {

struct FileDialogRequest {
    bool openDialog = true;        // Open; false: Save As
    std::string defaultExtension;  // empty: none
    std::string fileName;          // initial file name; empty: none
    unsigned flags = 0;            // ui::kFile* bits
    std::string filter;            // "Description|pattern||"
    std::string initialFolder;     // empty: the system's choice
};

class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    virtual std::string GetItemText(int id) const = 0;
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    virtual bool IsItemEnabled(int id) const = 0;

    // A picture control: shows the image as large as fits the control, its
    // proportions kept, centred (see framework/ImageFit.h). An empty image
    // leaves the control showing nothing.
    virtual void SetItemImage(int id, const RgbImage& image) = 0;

    virtual bool IsButtonChecked(int id) const = 0;
    // Checks checkId and clears the other buttons from firstId to lastId.
    virtual void CheckRadioButton(int firstId, int lastId, int checkId) = 0;

    // Combo boxes; indexes count from 0, -1 is none.
    virtual int ComboAddString(int id, const std::string& text) = 0;
    virtual int ComboGetCount(int id) const = 0;
    virtual int ComboGetCurSel(int id) const = 0;
    // Selects the first item after startAfter (-1: from the top) that begins with
    // text, ignoring case; returns its index or -1. Raises no selection change.
    virtual int ComboSelectString(int id, int startAfter, const std::string& text) = 0;

    // A modal message box owned by this window; returns the ui::kAnswer* pressed.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
    // A modal Open or Save As dialog owned by the sheet; true with chosenPath set
    // when the user confirms a file.
    virtual bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) = 0;
};

}  // namespace kestrova
