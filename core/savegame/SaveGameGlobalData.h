#pragma once
// The save game's global data, between the plugin list and the change records:
// passed over part by part, each by its own size or count.

#include <cstdint>
#include <optional>

namespace kestrova {

class CForwardReader;

struct SaveGameGlobalData {
    std::uint32_t formIdArrayOffset = 0;
    std::uint32_t changeRecordCount = 0;
};

// Reads from the start of the global data to its end, where the reader then
// stands: the form ID array's offset, the number of change records, the
// player's place (32 bytes), the globals (a 16-bit count of 8-byte entries),
// the death counts (a 16-bit size over a 32-bit count of 6-byte entries and
// the game mode's seconds), the processes, the special event and the weather
// (each a 16-bit size and its data), the player's combat count, the objects
// created in the game (a 32-bit count of records, each a type, a 32-bit data
// size, flags, form ID and version fields, the data), the quick keys, the
// reticule and the interface (each a 16-bit size), and the regions (a 16-bit
// size over a 16-bit count of 8-byte entries). nullopt when the file ends
// first, a size disagrees with its count, or the array's offset does not lie
// after the global data.
std::optional<SaveGameGlobalData> SkipSaveGameGlobalData(CForwardReader& in);

}  // namespace kestrova
