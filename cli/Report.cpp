#include "cli/Report.h"

namespace kestrova {

namespace {

const char kProgram[] = "kestrova-convert";
constexpr std::size_t kLabelWidth = 12;

// The text with every control character written out (\n, \r, \t, else \xNN;
// the C1 controls, U+0080 to U+009F, as \u0080 to \u009F), so that a path or a
// player's name holding one can neither break its line nor steer the terminal.
std::string OneLine(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\n') {
            line += "\\n";
        } else if (byte == '\r') {
            line += "\\r";
        } else if (byte == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            line += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            line += std::string("\\u00") + kHex[next >> 4] + kHex[next & 0xF];
            ++i;
        } else {
            line += text[i];
        }
    }
    return line;
}

}  // namespace

void Report::Line(const std::string& label, const std::string& text) {
    if (m_json) return;
    const std::string head = label + ":";
    m_out << head << std::string(head.size() < kLabelWidth ? kLabelWidth - head.size() : 1, ' ') << OneLine(text)
          << '\n';
}

void Report::Field(const std::string& key, JsonValue value) {
    if (m_json) m_fields.Set(key, std::move(value));
}

void Report::Done(const std::string& text) {
    if (m_json) {
        WriteJson(ExitCode::Done, text);
        return;
    }
    m_out << text << '\n' << std::flush;
}

ExitCode Report::Fail(ExitCode code, const std::string& file, const std::string& text) {
    return Failure(code, JsonValue::String(file), text, file + ": " + text);
}

ExitCode Report::Fail(ExitCode code, const std::string& text) { return Failure(code, JsonValue(), text, text); }

ExitCode Report::Failure(ExitCode code, JsonValue file, const std::string& text, const std::string& line) {
    if (m_json) {
        m_fields.Set("file", std::move(file));
        WriteJson(code, text);
    }
    m_out << std::flush;
    m_err << kProgram << ": " << OneLine(line) << '\n' << std::flush;
    return code;
}

void Report::WriteJson(ExitCode code, const std::string& message) {
    m_fields.Set("exitCode", JsonValue::Number(static_cast<int>(code)));
    m_fields.Set("message", JsonValue::String(message));
    m_out << m_fields.Text() << '\n' << std::flush;
}

}  // namespace kestrova
