#include "core/FacePatch.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/FileError.h"
#include "core/FileSystem.h"
#include "core/MyFile.h"
#include "core/PatternSearch.h"
#include "core/SaveFile.h"
#include "core/SaveGameHeader.h"

namespace kestrova {

namespace {

// From the first byte of the name's later copy back to the face block.
constexpr std::int64_t kFaceBlockDistance = 542;
constexpr std::size_t kFaceBlockSize = 520;
constexpr std::size_t kFloatSize = 4;
constexpr std::size_t kMaxNameLength = 255;
// The player's own copy is stored as the game stores a name: a length byte
// before it, the same as the header's, and a zero byte after it. Of those, a
// copy followed, past its zero byte, by this marker is an item's name.
const std::uint8_t kPassOverMarker[] = {'M', 'O', 'D', 'L'};
constexpr std::size_t kMarkerSize = sizeof kPassOverMarker;

void StoreFloat(std::uint8_t* at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < kFloatSize; ++i) {
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Rewrites floats first..first+count-1 of the block as the mode says; Keep and
// unknown modes leave them as read.
void BlendPart(std::uint8_t* block, int first, int count, BlendMode mode, const FaceValues& faceGenValues,
               const FaceValues& raceValues) {
    for (int i = first; i < first + count; ++i) {
        std::uint8_t* at = block + static_cast<std::size_t>(i) * kFloatSize;
        if (mode == BlendMode::AllowRacial) {
            StoreFloat(at, faceGenValues[i]);
        } else if (mode == BlendMode::ForceFaceGen) {
            const float difference = faceGenValues[i] - raceValues[i];
            StoreFloat(at, difference);
        }
    }
}

// Whether the copy of the name that ends at after is the player's: stored with
// the header's length byte and a zero byte, and not followed by the marker. A
// copy too close to the end to show its five following bytes cannot be checked.
// Leaves the file standing at after.
bool IsPlayersCopy(CMyFile& saveFile, std::int64_t after, std::uint8_t lengthByte, std::size_t nameLength) {
    // The length byte, the name, the zero byte and the four bytes after it, read at once.
    std::uint8_t stored[1 + kMaxNameLength + 1 + kMarkerSize];
    const std::size_t size = 1 + nameLength + 1 + kMarkerSize;
    saveFile.Seek(after - static_cast<std::int64_t>(nameLength) - 1, CMyFile::SeekFrom::Begin);
    const std::size_t count = saveFile.Read(stored, size);
    saveFile.Seek(after, CMyFile::SeekFrom::Begin);
    const std::uint8_t* following = stored + 1 + nameLength;
    return count == size && stored[0] == lengthByte && following[0] == 0 &&
           std::memcmp(following + 1, kPassOverMarker, kMarkerSize) != 0;
}

// Finds the later copy of the name that is the player's. Returns the position
// just after it, with the file standing there, or kPatternNotFound. The search
// goes on after every copy passed over.
std::int64_t FindFaceNameCopy(CMyFile& saveFile, const std::vector<std::uint8_t>& name, std::uint8_t lengthByte) {
    for (;;) {
        const std::int64_t after = FindInFile(saveFile, name.data(), static_cast<std::uint16_t>(name.size()));
        if (after == kPatternNotFound) {
            return kPatternNotFound;
        }
        if (IsPlayersCopy(saveFile, after, lengthByte, name.size())) {
            return after;
        }
    }
}

// After a write cut short (a full disk), writes the block's old bytes back over
// the part of the new face that got through, as far as the disk lets it.
void PutBackBlock(CMyFile& saveFile, std::uint64_t blockStart, const std::uint8_t* original) {
    try {
        saveFile.Seek(static_cast<std::int64_t>(blockStart), CMyFile::SeekFrom::Begin);
        saveFile.Write(original, kFaceBlockSize);
    } catch (const FileError&) {
        // The bytes beyond where the first write stopped were never changed.
    }
}

}  // namespace

PatchResult FindFaceBlock(CMyFile& saveFile, const std::string& savePath, std::uint64_t& blockOffset) {
    saveFile.Seek(kPlayerNameLengthOffset, CMyFile::SeekFrom::Begin);
    std::uint8_t lengthByte = 0;
    if (saveFile.Read(&lengthByte, 1) != 1) {
        return PatchResult::NotFound;
    }
    // A length byte of 0 gives a name of 255 bytes; 1 an empty name, which
    // leaves nothing to look for.
    const auto nameLength = static_cast<std::uint8_t>(PlayerNameLength(lengthByte));
    if (nameLength == 0) {
        return PatchResult::NotFound;
    }
    std::vector<std::uint8_t> name(nameLength);
    if (saveFile.Read(name.data(), name.size()) != name.size()) {
        return PatchResult::NotFound;
    }

    // The search starts after the header's own copy of the name.
    const std::int64_t after = FindFaceNameCopy(saveFile, name, lengthByte);
    if (after == kPatternNotFound) {
        return PatchResult::NotFound;
    }
    const std::int64_t back = kFaceBlockDistance + nameLength;
    if (after - back < 0) {
        throw FileError(savePath, "the player's face block lies before the start of the file");
    }
    blockOffset = saveFile.Seek(-back, CMyFile::SeekFrom::Current);
    return PatchResult::Found;
}

PatchResult PatchPlayerFace(CMyFile& saveFile, const std::string& savePath, const FileStatus& status,
                            const FaceValues& faceGenValues, const FaceValues& raceValues,
                            BlendMode shapeMode, BlendMode toneMode) {
    std::uint64_t blockStart = 0;
    if (FindFaceBlock(saveFile, savePath, blockStart) == PatchResult::NotFound) {
        return PatchResult::NotFound;
    }
    std::uint8_t block[kFaceBlockSize];
    if (saveFile.Read(block, kFaceBlockSize) != kFaceBlockSize) {
        return PatchResult::NotFound;
    }
    saveFile.Seek(-static_cast<std::int64_t>(kFaceBlockSize), CMyFile::SeekFrom::Current);

    std::uint8_t original[kFaceBlockSize];
    std::memcpy(original, block, kFaceBlockSize);
    BlendPart(block, 0, kShapeValueCount, shapeMode, faceGenValues, raceValues);
    BlendPart(block, kShapeValueCount, kToneValueCount, toneMode, faceGenValues, raceValues);

    try {
        saveFile.Write(block, kFaceBlockSize);
    } catch (const FileError&) {
        PutBackBlock(saveFile, blockStart, original);
        throw;
    }
    saveFile.Close();
    ApplyFileStatus(savePath, status);
    // Without a backup (the user went on without one) there is nothing more to date.
    const std::string backupPath = BackupPath(savePath);
    if (FileExists(backupPath)) {
        ApplyFileStatus(backupPath, status);
    }
    return PatchResult::Found;
}

}  // namespace kestrova
