#pragma once
// The save game's change records, walked from the first to the last to find
// the player's reference.

#include <cstdint>
#include <vector>

namespace kestrova {

class CForwardReader;

struct ChangeRecordsWalk {
    // Null when every record was walked and the player's was among them;
    // otherwise what was wrong, for the user.
    const char* problem = nullptr;
    std::uint64_t end = 0;  // one past the last record's data
    std::uint64_t playerDataBegin = 0;
    std::uint8_t playerType = 0;
    std::vector<std::uint8_t> playerData;  // at most 65,535 bytes
};

// Walks count records from the reader's position, each a form ID (32 bits), a
// type (8), flags (32), a version (8), a data size (16) and the data, and
// keeps the data of the one record of form ID playerFormId. Every record must
// end before limit; a second record of the player's form ID makes the walk fail.
ChangeRecordsWalk WalkChangeRecords(CForwardReader& in, std::uint32_t count, std::uint64_t limit,
                                    std::uint32_t playerFormId);

}  // namespace kestrova
