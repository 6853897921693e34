#include "tests/core/faults/win32/WindowsHolderProcess.h"

namespace kestrova {

namespace {

const char kHoldFlag[] = "--kestrova-hold-file=";
constexpr DWORD kWaitLimit = 60000;  // ms; a holder that does not answer fails the test

// Holds the file while the release event is unset, when started with
// "--kestrova-hold-file=SHARE|READY|RELEASE|PATH", and then ends the process.
bool HoldFileWhenAsked() {
    const std::string line = GetCommandLineA();
    const std::size_t flag = line.find(kHoldFlag);
    if (flag == std::string::npos) {
        return false;
    }
    const std::string request = line.substr(flag + sizeof kHoldFlag - 1);
    const std::size_t first = request.find('|');
    const std::size_t second = request.find('|', first + 1);
    const std::size_t third = request.find('|', second + 1);
    if (third == std::string::npos) {
        ExitProcess(3);
    }
    const DWORD share = std::stoul(request.substr(0, first));
    const std::string ready = request.substr(first + 1, second - first - 1);
    const std::string release = request.substr(second + 1, third - second - 1);
    const std::string path = request.substr(third + 1);

    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE readyEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, ready.c_str());
    const HANDLE releaseEvent = OpenEventA(SYNCHRONIZE, FALSE, release.c_str());
    if (file == INVALID_HANDLE_VALUE || readyEvent == nullptr || releaseEvent == nullptr) {
        ExitProcess(2);
    }
    SetEvent(readyEvent);
    WaitForSingleObject(releaseEvent, kWaitLimit);
    CloseHandle(file);
    ExitProcess(0);
}

}  // namespace

const bool kRanAsHolder = HoldFileWhenAsked();

// Starts this program again to hold the file, and waits until it does.
WindowsHolderProcess::WindowsHolderProcess(const std::string& path, DWORD share) {
    const std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    const std::string readyName = "Local\\kestrova-hold-ready-" + tag;
    const std::string releaseName = "Local\\kestrova-hold-release-" + tag;
    m_ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    m_release = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    char program[MAX_PATH];
    if (m_ready == nullptr || m_release == nullptr || GetModuleFileNameA(nullptr, program, MAX_PATH) == 0) {
        return;
    }
    std::string commandLine = std::string("\"") + program + "\" " + kHoldFlag + std::to_string(share) + "|" +
                              readyName + "|" + releaseName + "|" + path;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Wine now and then fails a start with ERROR_INTERNAL_ERROR on a busy machine: start it again.
    BOOL started = FALSE;
    DWORD startError = 0;
    for (int attempt = 0; !started && attempt < 3; ++attempt) {
        started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &m_process);
        startError = started ? 0 : GetLastError();
        if (startError != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) {
        m_problem = "the holder did not start (error " + std::to_string(startError) + ")";
        return;
    }
    CloseHandle(m_process.hThread);
    const HANDLE waitFor[] = {m_ready, m_process.hProcess};
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, kWaitLimit);
    m_holding = woken == WAIT_OBJECT_0;
    DWORD code = 0;
    if (woken == WAIT_OBJECT_0 + 1 && GetExitCodeProcess(m_process.hProcess, &code)) {
        m_problem = "the holder ended with code " + std::to_string(code) + " before it held the file";
    } else if (!m_holding) {
        m_problem = "the holder did not answer within " + std::to_string(kWaitLimit / 1000) + " s";
    }
}

WindowsHolderProcess::~WindowsHolderProcess() {
    Release();
    if (m_ready != nullptr) CloseHandle(m_ready);
    if (m_release != nullptr) CloseHandle(m_release);
}

DWORD WindowsHolderProcess::Release() {
    if (m_process.hProcess == nullptr) {
        return 0x100;
    }
    SetEvent(m_release);
    DWORD code = 0x101;
    if (WaitForSingleObject(m_process.hProcess, kWaitLimit) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(m_process.hProcess, &code)) {
        TerminateProcess(m_process.hProcess, 9);
    }
    CloseHandle(m_process.hProcess);
    m_process.hProcess = nullptr;
    m_holding = false;
    return code;
}

}  // namespace kestrova
