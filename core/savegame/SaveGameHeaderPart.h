#pragma once
// The first part of a save game: the file header and the save header with its
// screenshot, read for the save game reader.

#include <cstdint>
#include <optional>
#include <string>

#include "core/savegame/SaveGameReader.h"

namespace kestrova {

class CForwardReader;

struct SaveGameHeaderPart {
    SaveGameHeader header;
    // The player's name as the face's name rule takes it: the length byte at
    // offset 42 and the bytes it counts, less one (the zero).
    std::uint8_t nameLengthByte = 0;
    std::string storedName;
};

// Reads the file's first 12 bytes: true when they are the save game's signature.
bool ReadSaveSignature(CForwardReader& in);

// Reads from the start of the file to the header's end, where the reader then
// stands; nullopt when the header is not readable (SaveGameReading::header).
std::optional<SaveGameHeaderPart> ReadSaveGameHeaderPart(CForwardReader& in);

}  // namespace kestrova
