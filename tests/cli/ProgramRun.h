#pragma once
// Running a program as a user runs it from a shell: arguments in; its standard
// output, standard error and exit code out, with lines ending in \n on every
// system. Nothing is given on standard input.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The bytes the program read through read() and its kin, as the system
    // counts them (rchar of /proc/PID/io); nullopt where it counts none.
    std::optional<std::uint64_t> bytesRead;
};

// Throws std::runtime_error when the program cannot be started, and when it has
// not ended within deadlineSeconds (it is killed then).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, int deadlineSeconds = 120);

#ifndef _WIN32
// The same with no file of the program's growing past sizeLimit bytes, as on a
// full disk: a write past it fails with EFBIG (SIGXFSZ is ignored).
ProgramRun RunProgramWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments,
                                       std::uint64_t sizeLimit);
#endif

// The folder of the running test program, ending in a separator.
std::string OwnFolder();

}  // namespace kestrova
