#include "core/savegame/FaceNameRule.h"

#include <algorithm>
#include <cstring>

namespace kestrova {

namespace {

const std::uint8_t kItemMarker[] = {'M', 'O', 'D', 'L'};

}  // namespace

bool IsPlayersCopy(const std::uint8_t* stored, std::uint8_t lengthByte, std::size_t nameLength) {
    const std::uint8_t* following = stored + 1 + nameLength;
    return stored[0] == lengthByte && following[0] == 0 &&
           std::memcmp(following + 1, kItemMarker, sizeof kItemMarker) != 0;
}

std::optional<std::size_t> FindFaceBlockInData(const std::uint8_t* data, std::size_t size, std::uint8_t lengthByte,
                                               const std::uint8_t* name, std::size_t nameLength) {
    if (nameLength == 0) {
        return std::nullopt;
    }
    const std::uint8_t* const end = data + size;
    const std::uint8_t* from = data;
    for (;;) {
        const std::uint8_t* copy = std::search(from, end, name, name + nameLength);
        if (copy == end || static_cast<std::size_t>(end - copy) < nameLength + 5) {
            return std::nullopt;
        }
        // The face block before the copy must lie inside the data too.
        const std::size_t at = static_cast<std::size_t>(copy - data);
        if (at >= kFaceBlockToName && IsPlayersCopy(copy - 1, lengthByte, nameLength)) {
            return at - kFaceBlockToName;
        }
        // As in the search through the whole file, the next copy begins after this one.
        from = copy + nameLength;
    }
}

}  // namespace kestrova
