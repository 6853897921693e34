#include "tests/e2e/support/GameRegistry.h"

#include <windows.h>

#include "core/files/win32/Utf16.h"
#include "tests/fixtures/win32/CommandLine.h"

namespace kestrova {

namespace e2e {

namespace {

const char kGameKey[] = "\"HKLM\\SOFTWARE\\Bethesda Softworks\\Oblivion\"";
constexpr DWORD kRegWaitMs = 30000;

std::string AddInstalledPath(const std::string& folder) {
    return std::string("add ") + kGameKey + " /v \"Installed Path\" /t REG_SZ /d " + QuotedArgument(folder);
}

bool GameKeyOpens(REGSAM view) {
    HKEY key = nullptr;
    const LONG opened =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bethesda Softworks\\Oblivion", 0, KEY_READ | view, &key);
    if (opened == ERROR_SUCCESS) RegCloseKey(key);
    return opened == ERROR_SUCCESS;
}

}  // namespace

int RunReg(const std::string& arguments) {
    std::wstring commandLine;
    if (!ToUtf16("reg.exe " + arguments, commandLine)) return -1;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return -1;
    int code = -1;
    if (WaitForSingleObject(process.hProcess, kRegWaitMs) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.hProcess, &exitCode)) code = static_cast<int>(exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

bool SetGameFolder(const std::string& folder) {
    return RunReg(AddInstalledPath(folder) + " /reg:32 /f") == 0;
}

bool SetGameFolderInDefaultView(const std::string& folder) {
    return RemoveGameKey() && RunReg(AddInstalledPath(folder) + " /f") == 0 && !GameKeyOpens(KEY_WOW64_32KEY);
}

bool SetGameKeyWithoutValue() {
    return RemoveGameKey() && RunReg(std::string("add ") + kGameKey + " /reg:32 /f") == 0;
}

// reg.exe fails for a view that holds no key, which is fine.
bool RemoveGameKey() {
    RunReg(std::string("delete ") + kGameKey + " /reg:32 /f");
    RunReg(std::string("delete ") + kGameKey + " /reg:64 /f");
    return !GameKeyOpens(KEY_WOW64_32KEY) && !GameKeyOpens(KEY_WOW64_64KEY);
}

}  // namespace e2e

}  // namespace kestrova
