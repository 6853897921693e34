#pragma once
// Whole small text files of other programs (Steam's and Wine's settings).

#include <string>

namespace kestrova {

// Reads the regular file at path into text. False when it does not open, is
// not a regular file, or is larger than any such settings file (64 MiB), so
// that a device or a huge file in its place is never read.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace kestrova
