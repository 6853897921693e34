#pragma once
// kestrova-convert as the tests run it: the program built beside the test
// program; on Linux under a home folder of the test's own, with no Wine
// prefix named, so that it finds no installed game but one the test puts there.

#include <string>
#include <vector>

#include "tests/cli/ProgramRun.h"

namespace kestrova {

inline ProgramRun RunConverter(const std::vector<std::string>& arguments, const std::string& home) {
    const std::string converter = OwnFolder() + KESTROVA_CONVERT_PATH;
#ifdef _WIN32
    (void)home;
    return RunProgram(converter, arguments);
#else
    std::vector<std::string> command = {"-u", "WINEPREFIX", "HOME=" + home, converter};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/env", command);
#endif
}

// The lines of a program's output, without their line ends.
inline std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace kestrova
