#include "core/savegame/SaveGameGlobalData.h"

#include "core/files/ForwardReader.h"

namespace kestrova {

namespace {

// The next object's ID, the world space, the cell's X and Y; then the cell,
// X, Y and Z of the player's place.
constexpr std::uint64_t kPlayerPlaceSize = 32;
constexpr std::uint64_t kGlobalSize = 8;      // a reference and a float
constexpr std::uint64_t kDeathCountSize = 6;  // a reference and a 16-bit count
constexpr std::uint64_t kRegionSize = 8;      // a reference and a 32-bit value
// A created object's type, data size, flags, form ID and version fields.
constexpr std::uint64_t kCreatedHeaderSize = 20;

bool SkipSized16(CForwardReader& in) {
    const std::optional<std::uint16_t> size = in.U16();
    return size && in.Skip(*size);
}

// The death counts: the count, its entries and the game mode's seconds.
bool SkipDeathCounts(CForwardReader& in) {
    const std::optional<std::uint16_t> size = in.U16();
    const std::optional<std::uint32_t> count = in.U32();
    return size && count && *size == 4 + kDeathCountSize * *count + 4 && in.Skip(*size - 4u);
}

bool SkipCreatedObjects(CForwardReader& in) {
    const std::optional<std::uint32_t> count = in.U32();
    if (!count) return false;
    // Each object takes at least its header, so a count that lies ends at the file's end.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint8_t* header = in.Take(kCreatedHeaderSize);
        if (!header) return false;
        const std::uint32_t dataSize = LittleEndian32(header + 4);
        if (!in.Skip(dataSize)) return false;
    }
    return true;
}

bool SkipRegions(CForwardReader& in) {
    const std::optional<std::uint16_t> size = in.U16();
    const std::optional<std::uint16_t> count = in.U16();
    return size && count && *size == 2 + kRegionSize * *count && in.Skip(*size - 2u);
}

}  // namespace

std::optional<SaveGameGlobalData> SkipSaveGameGlobalData(CForwardReader& in) {
    const std::optional<std::uint32_t> formIdArrayOffset = in.U32();
    const std::optional<std::uint32_t> changeRecordCount = in.U32();
    if (!formIdArrayOffset || !changeRecordCount || !in.Skip(kPlayerPlaceSize)) return std::nullopt;
    const std::optional<std::uint16_t> globalCount = in.U16();
    if (!globalCount || !in.Skip(kGlobalSize * *globalCount)) return std::nullopt;
    const bool read = SkipDeathCounts(in) && SkipSized16(in) && SkipSized16(in) && SkipSized16(in) && in.Skip(4) &&
                      SkipCreatedObjects(in) && SkipSized16(in) && SkipSized16(in) && SkipSized16(in) &&
                      SkipRegions(in);
    if (!read || *formIdArrayOffset < in.Position()) return std::nullopt;
    return SaveGameGlobalData{*formIdArrayOffset, *changeRecordCount};
}

}  // namespace kestrova
