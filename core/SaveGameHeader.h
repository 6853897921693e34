#pragma once
// What a save game's header says about its player, for telling save games
// apart: the texts in UTF-8, ready to be shown, printed or written out.

#include <cstdint>
#include <string>

namespace kestrova {

class CMyFile;

struct SaveGameHeader {
    std::string playerName;
    std::uint16_t playerLevel = 0;
    std::string location;  // where the game was saved
};

// Reads the player's name (its length byte at offset 42, zero terminator
// included in the count), the level that follows it as a 16-bit number and the
// location as another counted, zero-terminated text. The two texts are read
// from the game's code page (FromGameText, core/GameText.h), so a byte that it
// does not define is U+FFFD. False when the file ends before all three.
bool ReadSaveGameHeader(CMyFile& saveFile, SaveGameHeader& header);

}  // namespace kestrova
