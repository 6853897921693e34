// The C runtime's argv is in the ANSI code page, which cannot hold every name:
// the arguments are taken from the wide command line instead. A console shows
// the UTF-8 output once its code page is UTF-8; a file or a pipe gets the bytes.

#include "cli/Utf8Console.h"

#include <windows.h>

#include <shellapi.h>

#include "core/files/win32/Utf16.h"

namespace kestrova {

Utf8Console::Utf8Console(int, char**) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments && i < count; ++i) {
        std::string argument;
        if (!FromUtf16(arguments[i], argument)) {
            m_argumentsRead = false;
            m_arguments.clear();
            break;
        }
        m_arguments.push_back(argument);
    }
    if (arguments) LocalFree(arguments);

    const UINT former = GetConsoleOutputCP();
    if (former != 0 && former != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) m_formerCodePage = former;
}

Utf8Console::~Utf8Console() {
    if (m_formerCodePage != 0) SetConsoleOutputCP(m_formerCodePage);
}

}  // namespace kestrova
