#pragma once
// How the player's face block is told by the player's name: a later copy of the
// name stored as the game stores the player's, 542 bytes after the start of
// the block.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kestrova {

constexpr std::size_t kFaceBlockSize = 520;
// From the face block's first byte to the first byte of the name's copy.
constexpr std::size_t kFaceBlockToName = 542;
// The bytes of a copy that are looked at: its length byte, the name, a zero
// byte and the four bytes after it.
constexpr std::size_t StoredCopySize(std::size_t nameLength) { return 1 + nameLength + 1 + 4; }

// Whether stored, StoredCopySize(nameLength) bytes from the byte before a copy
// of the name, is the player's copy: the header's length byte, the name, a zero
// byte, and then anything but "MODL" (the copy of an item's name).
bool IsPlayersCopy(const std::uint8_t* stored, std::uint8_t lengthByte, std::size_t nameLength);

// The offset in data of the face block that the first copy of name in it leads
// to, among the copies that are the player's and whose face block and four
// following bytes lie inside data; nullopt when none does, or the name is empty.
// After a copy passed over, the next one is looked for from its end.
std::optional<std::size_t> FindFaceBlockInData(const std::uint8_t* data, std::size_t size, std::uint8_t lengthByte,
                                               const std::uint8_t* name, std::size_t nameLength);

}  // namespace kestrova
