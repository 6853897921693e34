/*
 * Steps through a save game's change records and keeps the data of the player's. An inner loop
 * counts over headers already in the reader's buffer without moving the reader, and leaves a
 * record it cannot settle to the code below it, which reads that one by itself. The walk goes on
 * after the player's record is found, to catch a second one and to learn where the last record
 * ends.
 */
#include "core/savegame/SaveGameChangeRecords.h"

#include "core/files/ForwardReader.h"

namespace kestrova {

namespace {

// 4 + 1 + 4 + 1 + 2 bytes; the data size is the last two, at 10 and 11.
constexpr std::size_t kRecordHeaderSize = 12;
const char kPastArray[] = "the change records run past the form ID array";
const char kEndsInside[] = "the file ends inside the change records";

}  // namespace

ChangeRecordsWalk WalkChangeRecords(CForwardReader& in, std::uint32_t count, std::uint64_t limit,
                                    std::uint32_t playerFormId) {
    ChangeRecordsWalk walk;
    bool playerFound = false;
    std::uint32_t walked = 0;
    // Each record takes at least its header, so a count that lies ends at the limit.
    while (walked < count) {
        // The records whose headers the buffer holds are walked in place.
        const CForwardReader::Buffered buffered = in.InBuffer();
        std::uint64_t position = in.Position();
        std::size_t at = 0;
        // Only the header must lie in the buffer. With 100 bytes buffered and at 80, a record of
        // 50 data bytes moves at to 142 and ends the loop; the Skip below then passes its data.
        while (walked < count && at + kRecordHeaderSize <= buffered.size) {
            const std::uint8_t* header = buffered.data + at;
            const std::size_t recordSize = kRecordHeaderSize + static_cast<std::size_t>(header[10] | header[11] << 8);
            // The record is left uncounted, so that the code below meets it again from its header.
            if (LittleEndian32(header) == playerFormId || position + recordSize > limit) break;
            position += recordSize;
            at += recordSize;
            ++walked;
        }
        // Moves by 0 bytes when the loop above passed no record.
        if (!in.Skip(position - in.Position())) {
            walk.problem = kEndsInside;
            return walk;
        }
        if (walked == count) break;

        // Then one record by itself: its header runs past the buffer, it is the
        // player's, or it runs past the limit.
        if (in.Position() + kRecordHeaderSize > limit) {
            walk.problem = kPastArray;
            return walk;
        }
        const std::uint8_t* header = in.Take(kRecordHeaderSize);
        if (!header) {
            walk.problem = kEndsInside;
            return walk;
        }
        const std::uint32_t formId = LittleEndian32(header);
        const std::size_t dataSize = static_cast<std::size_t>(header[10] | header[11] << 8);
        const std::uint8_t type = header[4];
        ++walked;
        // A record may end exactly at the limit: with limit 1000 and data from 990, 10 bytes pass
        // and 11 do not.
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
        walk.playerType = type;
        walk.playerData.resize(dataSize);
        if (!in.Read(walk.playerData.data(), dataSize)) {
            walk.problem = kEndsInside;
            return walk;
        }
    }
    // Set even when the player's record was not among them; the earlier returns leave it 0.
    walk.end = in.Position();
    if (!playerFound) {
        walk.problem = "no change record is the player's reference";
    }
    return walk;
}

}  // namespace kestrova
