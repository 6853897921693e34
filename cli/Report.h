#pragma once
// What the converter tells the user: a short report on standard output, and
// every failure as one line on standard error. With --json, standard output
// gets the report as one JSON object instead, written when the run ends: the
// fields set along the way, on a failure "file" (the file it concerns, or
// null), then "exitCode" and "message" (the closing sentence, or the failure's
// text); standard error still gets the failure's line.

#include <ostream>
#include <string>

#include "cli/ExitCode.h"
#include "cli/Json.h"

namespace kestrova {

// How a read or write that failed on a file that did open begins its line
// (exit code 8); the system's reason follows.
constexpr char kOperationFailed[] = "The operation could not be completed: ";

class Report {
public:
    Report(std::ostream& out, std::ostream& err, bool json = false) : m_out(out), m_err(err), m_json(json) {}

    // "Label:" padded to one width, then the text; nothing with --json.
    void Line(const std::string& label, const std::string& text);
    // A field of the JSON object; nothing without --json.
    void Field(const std::string& key, JsonValue value);
    // The closing sentence of a run that did what it set out to.
    void Done(const std::string& text);

    // "kestrova-convert: FILE: TEXT" on standard error; returns code.
    ExitCode Fail(ExitCode code, const std::string& file, const std::string& text);
    // "kestrova-convert: TEXT", for a failure that concerns no one file.
    ExitCode Fail(ExitCode code, const std::string& text);

private:
    ExitCode Failure(ExitCode code, JsonValue file, const std::string& text, const std::string& line);
    void WriteJson(ExitCode code, const std::string& message);

    std::ostream& m_out;
    std::ostream& m_err;
    bool m_json;
    JsonValue m_fields = JsonValue::Object();
};

}  // namespace kestrova
