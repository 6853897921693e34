#pragma once
// Dialog templates read from the text of a resource script: the one description
// of the pages' controls, for the backends that build windows of their own and
// for the tests.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrova {

// Picture: a static control that shows a bitmap (SS_BITMAP) instead of a text.
enum class ControlKind { GroupBox, Static, Picture, Edit, PushButton, RadioButton, ComboBox };

struct ControlTemplate {
    std::string text;
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::set<std::string> styles;  // the style names, as written
    int x = 0, y = 0, width = 0, height = 0;

    bool Has(const std::string& style) const { return styles.count(style) != 0; }
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    std::string fontName;
    int fontPointSize = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<ControlTemplate> controls;  // in template order
};

// script: DIALOGEX statements, each control one CONTROL line with its styles
// spelt out; identifiers: the #define lines that name the ids. Throws
// std::runtime_error on a statement the parser does not know.
std::map<int, DialogTemplate> ParseDialogTemplates(const std::string& script, const std::string& identifiers);

}  // namespace kestrova
