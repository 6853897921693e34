#pragma once
// Form IDs, by which the game's files name their forms (records), as the
// program shows them.

#include <cstdint>
#include <string>

namespace kestrova {

// "0x00023FE9": eight hexadecimal digits, capital letters.
std::string FormIdText(std::uint32_t formId);

// The top byte: in a save game the index into its plugin list, in a plugin the
// index into its masters.
constexpr std::uint8_t FormIdFileIndex(std::uint32_t formId) { return static_cast<std::uint8_t>(formId >> 24); }
// The low 24 bits: the form's number in the file that defines it.
constexpr std::uint32_t FormIdInFile(std::uint32_t formId) { return formId & 0x00FFFFFFu; }

}  // namespace kestrova
