#include "tests/cli/ProgramRun.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "core/files/win32/Utf16.h"
#include "tests/fixtures/win32/CommandLine.h"

namespace kestrova {

namespace {

// A temporary file the child writes to; read and removed when the object goes.
class CaptureFile {
public:
    explicit CaptureFile(const char* prefix) {
        char folder[MAX_PATH], path[MAX_PATH];
        if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, prefix, 0, path) == 0) {
            throw std::runtime_error("no temporary file");
        }
        m_path = path;
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        m_handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE) throw std::runtime_error("no temporary file");
    }
    ~CaptureFile() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
        DeleteFileA(m_path.c_str());
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    HANDLE Handle() const { return m_handle; }
    std::string Text() {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        HANDLE file = CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("the captured output cannot be read");
        std::string text;
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            for (DWORD i = 0; i < count; ++i) {
                if (buffer[i] != '\r') text += buffer[i];
            }
        }
        CloseHandle(file);
        return text;
    }

private:
    std::string m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, int deadlineSeconds) {
    std::string commandLine = QuotedArgument(program);
    for (const std::string& argument : arguments) commandLine += " " + QuotedArgument(argument);

    CaptureFile out("kco"), err("kce");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nothing =
        CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = out.Handle();
    startup.hStdError = err.Handle();
    PROCESS_INFORMATION process = {};
    // Arguments are UTF-8, as the program takes them.
    std::wstring wideProgram, wideCommandLine;
    const bool converted = ToUtf16(program, wideProgram) && ToUtf16(commandLine, wideCommandLine);
    BOOL started = FALSE;
    DWORD startError = ERROR_NO_UNICODE_TRANSLATION;
    // Wine now and then fails a start with ERROR_INTERNAL_ERROR on a busy machine (seen about
    // once in a thousand or two starts, while other Wine prefixes ran tests): start it again.
    for (int attempt = 0; converted && !started && attempt < 3; ++attempt) {
        started = CreateProcessW(wideProgram.c_str(), &wideCommandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process);
        startError = started ? 0 : GetLastError();
        if (startError != ERROR_INTERNAL_ERROR) break;
    }
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    if (!started) throw std::runtime_error(program + " cannot be started (error " + std::to_string(startError) + ")");
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(deadlineSeconds) * 1000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        throw std::runtime_error(program + " did not end within " + std::to_string(deadlineSeconds) +
                                 " s and was killed");
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    ProgramRun run;
    run.exitCode = static_cast<int>(exitCode);
    run.out = out.Text();
    run.err = err.Text();
    return run;
}

std::string OwnFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string self;
    if (length == 0 || length == MAX_PATH || !FromUtf16(std::wstring(path, length), self))
        throw std::runtime_error("the test program's own path is unknown");
    return self.substr(0, self.find_last_of("\\/") + 1);
}

}  // namespace kestrova
