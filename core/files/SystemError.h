#pragma once
// The one wording of each system's errors, for the reasons that FileError carries.

#include <string>

namespace kestrova {

// The system's own wording of the error that the last failed call left behind
// (errno, or GetLastError() on Windows). The disk-full errors read "the disk is
// full (...)" on every system, so a full disk is told apart alike everywhere.
std::string LastSystemErrorText();

// Throws FileError(path, "<what> failed: <the last error's wording>").
[[noreturn]] void ThrowLastSystemError(const std::string& path, const char* what);

}  // namespace kestrova
