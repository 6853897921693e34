#pragma once
// Another Windows process that opens a file with a given share mode and holds
// it until released. It is the test program itself, started again with a
// flag: it takes the file before any test would run and ends when told to.

#include <windows.h>

#include <string>

namespace kestrova {

// True in the copy of the test program that was started to hold a file.
extern const bool kRanAsHolder;

class WindowsHolderProcess {
public:
    WindowsHolderProcess(const std::string& path, DWORD share);
    ~WindowsHolderProcess();
    WindowsHolderProcess(const WindowsHolderProcess&) = delete;
    WindowsHolderProcess& operator=(const WindowsHolderProcess&) = delete;

    bool Holding() const { return m_holding; }
    // When it does not hold the file: why.
    const std::string& Problem() const { return m_problem; }

    // Lets the other process go; its exit code, or a value above 255 when it did not end.
    DWORD Release();

private:
    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    PROCESS_INFORMATION m_process{};
    bool m_holding = false;
    std::string m_problem;
};

}  // namespace kestrova
