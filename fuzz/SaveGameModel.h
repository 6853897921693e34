#pragma once
// A save game's structure worked out over its bytes in memory, written apart
// from the program's reader, to tell what the reader and the patch should find.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/FileBytes.h"

namespace kestrova {

struct ModelSaveGame {
    bool headerReadable = false;
    std::string playerName;  // up to its first zero byte
    std::uint16_t playerLevel = 0;
    std::string location;
    std::uint32_t saveNumber = 0;
    std::uint32_t screenshotWidth = 0;
    std::uint32_t screenshotHeight = 0;
    std::size_t screenshotOffset = 0;  // the first RGB byte

    bool structureReadable = false;
    std::vector<std::string> plugins;
    std::uint32_t changeRecordCount = 0;
    std::size_t firstChangeRecord = 0;
    std::size_t changeRecordsEnd = 0;
    std::size_t formIdArrayOffset = 0;
    std::uint32_t formIdCount = 0;
    std::size_t playerBegin = 0;  // the player's record's data
    std::size_t playerEnd = 0;
    std::optional<std::size_t> faceBlock;
    std::optional<std::uint32_t> race, hair, eyes;
};

ModelSaveGame ModelReadSaveGame(const Bytes& file);

}  // namespace kestrova
