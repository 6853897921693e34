#pragma once
// Whole small text files of other programs (Steam's and Wine's settings).

#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {

// The text of the regular file at path; nothing when it does not open, is not
// a regular file, or holds more than maxSize bytes, so that a device or a huge
// file in its place is never read whole. At most maxSize + 1 bytes are read,
// however the file grows meanwhile.
std::optional<std::string> ReadTextFile(const std::string& path, std::uintmax_t maxSize);

}  // namespace kestrova
