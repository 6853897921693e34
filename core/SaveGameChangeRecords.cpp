#include "core/SaveGameChangeRecords.h"

#include "core/ForwardReader.h"

namespace kestrova {

namespace {

constexpr std::size_t kRecordHeaderSize = 12;
const char kPastArray[] = "the change records run past the form ID array";
const char kEndsInside[] = "the file ends inside the change records";

std::uint32_t U32At(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

ChangeRecordsWalk WalkChangeRecords(CForwardReader& in, std::uint32_t count, std::uint64_t limit,
                                    std::uint32_t playerFormId) {
    ChangeRecordsWalk walk;
    bool playerFound = false;
    // Each record takes at least its header, so a count that lies ends at the limit.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t header[kRecordHeaderSize];
        if (in.Position() + kRecordHeaderSize > limit) {
            walk.problem = kPastArray;
            return walk;
        }
        if (!in.Read(header, sizeof header)) {
            walk.problem = kEndsInside;
            return walk;
        }
        const std::uint32_t formId = U32At(header);
        const std::size_t dataSize = static_cast<std::size_t>(header[10] | header[11] << 8);
        if (in.Position() + dataSize > limit) {
            walk.problem = kPastArray;
            return walk;
        }
        if (formId != playerFormId) {
            if (!in.Skip(dataSize)) {
                walk.problem = kEndsInside;
                return walk;
            }
            continue;
        }
        if (playerFound) {
            walk.problem = "the player's reference has two change records";
            return walk;
        }
        playerFound = true;
        walk.playerDataBegin = in.Position();
        walk.playerType = header[4];
        walk.playerData.resize(dataSize);
        if (!in.Read(walk.playerData.data(), dataSize)) {
            walk.problem = kEndsInside;
            return walk;
        }
    }
    walk.end = in.Position();
    if (!playerFound) {
        walk.problem = "no change record is the player's reference";
    }
    return walk;
}

}  // namespace kestrova
