#pragma once
// What a save game's header says about its player, for telling save games
// apart: the texts in UTF-8, ready to be shown, printed or written out.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova {

class CMyFile;

// Where the length byte of the player's name lies; the name follows it.
constexpr std::int64_t kPlayerNameLengthOffset = 42;

// The bytes of the player's name that its length byte announces, the zero
// after the name not counted: one less than the byte, so that 0 announces a
// name of 255 bytes (the 256 bytes of such a name and its zero, kept in 8
// bits). The face patch looks for exactly these bytes.
std::size_t PlayerNameLength(std::uint8_t lengthByte);

struct SaveGameHeader {
    std::uint8_t nameLengthByte = 0;
    std::string playerName;
    std::uint16_t playerLevel = 0;
    std::string location;  // where the game was saved
};

enum class SaveHeaderRead {
    Read,          // name, level and location read
    EndsEarly,     // the file ends before all three
    NameUnstored,  // the name's bytes hold a zero, or no zero follows them: the
                   // header is not laid out as the game writes it, so neither
                   // the name nor what follows it can be told
};

// Reads the player's name as the face patch reads it (PlayerNameLength bytes
// after the length byte), the zero after it, the level that follows as a
// 16-bit number and the location as a text preceded by its length byte. The
// two texts are read from the game's code page (FromGameText, core/GameText.h),
// so a byte that it does not define is U+FFFD.
// nameLengthByte is set whenever the file holds it.
SaveHeaderRead ReadSaveGameHeader(CMyFile& saveFile, SaveGameHeader& header);

}  // namespace kestrova
