#include "cli/Report.h"

namespace kestrova {

namespace {

const char kProgram[] = "kestrova-convert";
constexpr std::size_t kLabelWidth = 12;

}  // namespace

void Report::Line(const std::string& label, const std::string& text) {
    if (m_json) return;
    const std::string head = label + ":";
    m_out << head << std::string(head.size() < kLabelWidth ? kLabelWidth - head.size() : 1, ' ') << text << '\n';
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
    m_err << kProgram << ": " << line << '\n' << std::flush;
    return code;
}

void Report::WriteJson(ExitCode code, const std::string& message) {
    m_fields.Set("exitCode", JsonValue::Number(static_cast<int>(code)));
    m_fields.Set("message", JsonValue::String(message));
    m_out << m_fields.Text() << '\n' << std::flush;
}

}  // namespace kestrova
