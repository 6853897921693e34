/*
 * Reads a save game from front to back and checks that each part ends where the next must begin.
 * After the header, ReadStructure takes the plugins, global data, change records, temporary
 * effects, form ID array and world spaces, each from where the one before left the shared reader.
 * The header's stored name leads to the face block in the player's record, and the references
 * behind that block are looked up as the form ID array goes by. The first problem ends the
 * reading, but a header already read is still handed back.
 */
#include "core/savegame/SaveGameReader.h"

#include <algorithm>

#include "core/savegame/FaceNameRule.h"
#include "core/files/ForwardReader.h"
#include "core/savegame/SaveGameChangeRecords.h"
#include "core/savegame/SaveGameGlobalData.h"
#include "core/savegame/SaveGameHeaderPart.h"

namespace kestrova {

namespace {

constexpr std::uint32_t kCreatedFormIds = 0xFF000000;  // references from here on are form IDs
constexpr std::size_t kFormIdSize = 4;
// ReadStructure takes the results by the fixed indexes 0 to 2, so this count and that order belong
// together.
constexpr std::size_t kReferenceCount = 3;  // race, hair, eyes

// A problem, or the part read.
template <typename T>
struct Part {
    // While this is set, value may be half filled, so callers test it first.
    const char* problem = nullptr;
    T value{};
};

Part<std::vector<std::string>> ReadPlugins(CForwardReader& in) {
    Part<std::vector<std::string>> part;
    const std::optional<std::uint8_t> count = in.U8();
    for (unsigned i = 0; count && i < *count; ++i) {
        const std::optional<std::uint8_t> length = in.U8();
        std::string name(length ? *length : 0, '\0');
        if (!length || !in.Read(name.data(), name.size())) break;
        part.value.push_back(std::move(name));
    }
    // The loop breaks without a word, so a list shorter than its count is the sign of failure. A
    // count of 0 is a valid empty list.
    if (!count || part.value.size() != *count) part.problem = "the plugin list ends early";
    return part;
}

// The references after the face block, or none when there is no face block.
std::vector<std::uint32_t> ReferencesAfterFace(const std::vector<std::uint8_t>& data,
                                               const std::optional<std::size_t>& faceBlock) {
    std::vector<std::uint32_t> references;
    // All three references must fit, or none is returned. With the 520-byte block at 100 they lie
    // at 620, 624 and 628, so the data must have at least 632 bytes.
    if (!faceBlock || *faceBlock + kFaceBlockSize + kReferenceCount * kFormIdSize > data.size()) return references;
    for (std::size_t i = 0; i < kReferenceCount; ++i) {
        references.push_back(LittleEndian32(data.data() + *faceBlock + kFaceBlockSize + i * kFormIdSize));
    }
    return references;
}

struct FormIdArray {
    std::uint32_t count = 0;
    // What each of the references asked for stands for, when it stands for something.
    std::vector<std::optional<std::uint32_t>> resolved;
};

// Reads the form ID array from its count to its end.
Part<FormIdArray> ReadFormIdArray(CForwardReader& in, const std::vector<std::uint32_t>& references) {
    Part<FormIdArray> part;
    std::vector<std::optional<std::uint32_t>>& resolved = part.value.resolved;
    // The product is taken in 64 bits: in 32 bits a count of 0x40000000 would come to 0 and pass
    // the test.
    const std::optional<std::uint32_t> count = in.U32();
    // The world spaces' count follows the array.
    if (!count || std::uint64_t{*count} * kFormIdSize + 4 > in.Remaining()) {
        part.problem = "the form ID array runs past the end of the file";
        return part;
    }
    part.value.count = *count;
    const std::uint64_t arrayStart = in.Position();
    resolved.assign(references.size(), std::nullopt);
    // The array is read forward: the references that index it, lowest first.
    std::vector<std::size_t> order(references.size());
    // Indexes are sorted, not the references themselves, so each result lands at its reference's
    // own place. References 7, 0xFF000001 and 2 are visited as 2, 7, 0xFF000001.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return references[a] < references[b]; });
    std::optional<std::uint32_t> last;
    std::optional<std::uint32_t> lastValue;
    for (std::size_t i : order) {
        const std::uint32_t reference = references[i];
        // A reference that is neither a form ID already nor below the count keeps its nullopt.
        if (reference >= kCreatedFormIds) {
            resolved[i] = reference;
        } else if (reference < *count) {
            // A reference repeated reads nothing more.
            if (!last || *last != reference) {
                // Ascending order without repeats keeps this distance from wrapping below zero.
                // After entry 2 the reader stands 12 bytes into the array, and entry 7 begins at
                // 28, so 16 bytes are skipped.
                in.Skip(arrayStart + std::uint64_t{reference} * kFormIdSize - in.Position());
                last = reference;
                lastValue = in.U32();
            }
            resolved[i] = lastValue;
        }
    }
    // Passes over the entries nobody asked for, the whole array when there are no references,
    // because the world spaces' count is read next.
    in.Skip(arrayStart + std::uint64_t{*count} * kFormIdSize - in.Position());
    return part;
}

// Everything after the header, to the end of the file.
Part<SaveGameStructure> ReadStructure(CForwardReader& in, const SaveGameHeaderPart& header) {
    Part<SaveGameStructure> part;
    SaveGameStructure& structure = part.value;
    Part<std::vector<std::string>> plugins = ReadPlugins(in);
    if (plugins.problem) {
        part.problem = plugins.problem;
        return part;
    }
    structure.plugins = std::move(plugins.value);

    const std::optional<SaveGameGlobalData> global = SkipSaveGameGlobalData(in);
    if (!global) {
        part.problem = "the global data does not add up";
        return part;
    }
    if (global->formIdArrayOffset > in.Length()) {
        part.problem = "the form ID array would lie past the end of the file";
        return part;
    }
    structure.formIdArrayOffset = global->formIdArrayOffset;
    structure.changeRecordCount = global->changeRecordCount;
    // Taken before the walk, which moves the reader on.
    structure.firstChangeRecordOffset = in.Position();

    // The temporary effects' size comes between the last record and the array.
    const std::uint64_t recordsLimit = global->formIdArrayOffset >= 4 ? global->formIdArrayOffset - 4u : 0;
    // An array offset of 5000 gives a limit of 4996; an offset below 4 gives 0, where the
    // subtraction would wrap round.
    const ChangeRecordsWalk walk =
        WalkChangeRecords(in, global->changeRecordCount, recordsLimit, kPlayerReferenceFormId);
    if (walk.problem) {
        part.problem = walk.problem;
        return part;
    }
    structure.changeRecordsEnd = walk.end;
    const std::optional<std::uint32_t> effectsSize = in.U32();
    // The effects must fill the gap exactly, since the array is read from where this skip ends.
    // With the size field at 4000 and the array at 5000, only a size of 996 passes.
    if (!effectsSize || in.Position() + *effectsSize != global->formIdArrayOffset || !in.Skip(*effectsSize)) {
        part.problem = "the temporary effects do not end where the form ID array begins";
        return part;
    }

    SavePlayerRecord& player = structure.player;
    player.dataBegin = walk.playerDataBegin;
    player.dataEnd = walk.playerDataBegin + walk.playerData.size();
    player.type = walk.playerType;
    // The stored name is used, not playerName, which is cut at its first zero and could then
    // disagree with the length byte.
    const auto* name = reinterpret_cast<const std::uint8_t*>(header.storedName.data());
    const std::optional<std::size_t> faceBlock = FindFaceBlockInData(
        walk.playerData.data(), walk.playerData.size(), header.nameLengthByte, name, header.storedName.size());
    // The search counts from the start of the record's data: a block at 300 in data that begins at
    // 200,000 gets the offset 200,300. Finding no block is not a problem; the reading goes on and
    // the three form IDs stay nullopt.
    if (faceBlock) player.faceBlockOffset = player.dataBegin + *faceBlock;

    Part<FormIdArray> array = ReadFormIdArray(in, ReferencesAfterFace(walk.playerData, faceBlock));
    if (array.problem) {
        part.problem = array.problem;
        return part;
    }
    structure.formIdCount = array.value.count;
    // ReferencesAfterFace gives three references or none, so a list that is not empty has all
    // three indexes.
    if (!array.value.resolved.empty()) {
        player.raceFormId = array.value.resolved[0];
        player.hairFormId = array.value.resolved[1];
        player.eyesFormId = array.value.resolved[2];
    }

    const std::optional<std::uint32_t> worldSpaceCount = in.U32();
    // Equality, not a limit: a count of 3 needs exactly 12 bytes left, and any byte beyond them
    // makes the structure unreadable.
    if (!worldSpaceCount || std::uint64_t{*worldSpaceCount} * kFormIdSize != in.Remaining()) {
        part.problem = "the world spaces do not end at the end of the file";
        return part;
    }
    return part;
}

}  // namespace

std::optional<SaveGameHeader> ReadSaveGameHeader(CMyFile& file) {
    CForwardReader in(file);
    std::optional<SaveGameHeaderPart> part = ReadSaveGameHeaderPart(in);
    if (!part) return std::nullopt;
    // Moved, so that the screenshot's pixels are not copied.
    return std::move(part->header);
}

SaveGameReading ReadSaveGame(CMyFile& file) {
    SaveGameReading reading;
    CForwardReader in(file);
    std::optional<SaveGameHeaderPart> header = ReadSaveGameHeaderPart(in);
    if (!header) {
        // A file that bears the signature is a save game whose header is damaged.
        CForwardReader again(file);
        // The first reader may already be past the signature, so the test needs a new one.
        reading.problem = ReadSaveSignature(again) ? "its header is not readable" : "it is no save game";
        return reading;
    }
    Part<SaveGameStructure> structure = ReadStructure(in, *header);
    // Set whether or not the structure was readable, so a save with a damaged structure still
    // shows its header.
    reading.header = std::move(header->header);
    if (structure.problem) {
        reading.problem = structure.problem;
    } else {
        // Reached only without a problem, so a half-filled structure never gets to the caller.
        reading.structure = std::move(structure.value);
    }
    return reading;
}

}  // namespace kestrova
