#pragma once
// Forward byte-pattern search in an open file, the only way the program finds
// data inside game files.

#include <cstdint>

namespace kestrova {

class CMyFile;

constexpr std::int64_t kPatternNotFound = -1;

// Searches from the file's current position for the pattern. Returns the offset
// just after the first occurrence, with the file standing there, or
// kPatternNotFound with the file at its end. The search starts with a window of
// zero bytes, so a pattern that begins with zero bytes can match before a whole
// pattern length has been read. A length of 0 finds nothing and reads nothing.
std::int64_t FindInFile(CMyFile& file, const std::uint8_t* pattern, std::uint16_t length);

}  // namespace kestrova
