#include "framework/DialogTemplates.h"

#include <regex>
#include <sstream>
#include <stdexcept>

namespace kestrova {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::map<std::string, int> ReadDefines(const std::string& identifiers) {
    std::map<std::string, int> defines;
    std::istringstream lines(identifiers);
    const std::regex define(R"(#define\s+(\w+)\s+(-?\d+))");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line = Trim(line), match, define)) defines[match[1]] = std::stoi(match[2]);
    return defines;
}

int Resolve(const std::map<std::string, int>& defines, const std::string& token) {
    if (std::regex_match(token, std::regex(R"(-?\d+)"))) return std::stoi(token);
    const auto found = defines.find(token);
    if (found == defines.end()) throw std::runtime_error("unknown identifier " + token);
    return found->second;
}

std::set<std::string> SplitStyles(const std::string& expression) {
    std::set<std::string> styles;
    std::istringstream parts(expression);
    for (std::string part; std::getline(parts, part, '|');) styles.insert(Trim(part));
    return styles;
}

ControlKind KindOf(const std::string& windowClass, const std::set<std::string>& styles) {
    if (windowClass == "Static") return styles.count("SS_BITMAP") ? ControlKind::Picture : ControlKind::Static;
    if (windowClass == "Edit") return ControlKind::Edit;
    if (windowClass == "ComboBox") return ControlKind::ComboBox;
    if (windowClass == "Button") {
        if (styles.count("BS_GROUPBOX")) return ControlKind::GroupBox;
        if (styles.count("BS_PUSHBUTTON")) return ControlKind::PushButton;
        if (styles.count("BS_AUTORADIOBUTTON")) return ControlKind::RadioButton;
    }
    throw std::runtime_error("unknown control class " + windowClass);
}

}  // namespace

std::map<int, DialogTemplate> ParseDialogTemplates(const std::string& script, const std::string& identifiers) {
    const std::map<std::string, int> defines = ReadDefines(identifiers);
    const std::regex dialogLine(R"((\w+)\s+DIALOGEX\s+(\d+),\s*(\d+),\s*(\d+),\s*(\d+))");
    const std::regex captionLine(R"re(CAPTION\s+"([^"]*)")re");
    const std::regex controlLine(
        R"re(CONTROL\s+"([^"]*)",\s*([\w-]+),\s*"(\w+)",\s*([^,]+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))re");
    const std::regex fontLine(R"re(FONT\s+(\d+),\s*"([^"]*)")re");
    const std::regex headerLine(R"((STYLE|LANGUAGE)\s.*)");

    std::map<int, DialogTemplate> dialogs;
    DialogTemplate* current = nullptr;
    bool inBody = false;
    std::istringstream lines(script);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        line = Trim(line);
        if (line.empty() || line.rfind("//", 0) == 0 || line.rfind("#include", 0) == 0) continue;
        if (!current && std::regex_match(line, m, dialogLine)) {
            const int id = Resolve(defines, m[1]);
            current = &dialogs[id];
            current->id = id;
            current->x = std::stoi(m[2]);
            current->y = std::stoi(m[3]);
            current->width = std::stoi(m[4]);
            current->height = std::stoi(m[5]);
        } else if (current && !inBody && std::regex_match(line, m, captionLine)) {
            current->caption = m[1];
        } else if (current && !inBody && std::regex_match(line, m, fontLine)) {
            current->fontPointSize = std::stoi(m[1]);
            current->fontName = m[2];
        } else if (current && !inBody && std::regex_match(line, headerLine)) {
            continue;  // the sheet gives every page the same frame
        } else if (current && !inBody && line == "BEGIN") {
            inBody = true;
        } else if (inBody && std::regex_match(line, m, controlLine)) {
            ControlTemplate control;
            control.text = m[1];
            control.id = Resolve(defines, m[2]);
            control.styles = SplitStyles(m[4]);
            control.kind = KindOf(m[3], control.styles);
            control.x = std::stoi(m[5]);
            control.y = std::stoi(m[6]);
            control.width = std::stoi(m[7]);
            control.height = std::stoi(m[8]);
            current->controls.push_back(control);
        } else if (inBody && line == "END") {
            current = nullptr;
            inBody = false;
        } else {
            throw std::runtime_error("dialogs.rc: statement not understood: " + line);
        }
    }
    return dialogs;
}

}  // namespace kestrova
