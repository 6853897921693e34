#include "core/conversion/FacePatch.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/savegame/FaceNameRule.h"
#include "core/savegame/SaveGameReader.h"
#include "core/search/PatternSearch.h"

namespace kestrova {

namespace {

constexpr std::int64_t kNameLengthOffset = 42;
constexpr std::size_t kFloatSize = 4;
constexpr std::size_t kMaxNameLength = 255;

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

// Whether the copy of the name that ends at after is the player's. A copy too
// close to the end to show its five following bytes cannot be checked. Leaves
// the file standing at after.
bool IsPlayersCopyInFile(CMyFile& saveFile, std::int64_t after, std::uint8_t lengthByte, std::size_t nameLength) {
    std::uint8_t stored[StoredCopySize(kMaxNameLength)];
    const std::size_t size = StoredCopySize(nameLength);
    saveFile.Seek(after - static_cast<std::int64_t>(nameLength) - 1, CMyFile::SeekFrom::Begin);
    const std::size_t count = saveFile.Read(stored, size);
    saveFile.Seek(after, CMyFile::SeekFrom::Begin);
    return count == size && IsPlayersCopy(stored, lengthByte, nameLength);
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
        if (IsPlayersCopyInFile(saveFile, after, lengthByte, name.size())) {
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

// The search of a save game whose structure is not readable: the whole file
// after the header's copy of the name.
PatchResult FindFaceBlockByNameAlone(CMyFile& saveFile, const std::string& savePath, std::uint64_t& blockOffset) {
    saveFile.Seek(kNameLengthOffset, CMyFile::SeekFrom::Begin);
    std::uint8_t lengthByte = 0;
    if (saveFile.Read(&lengthByte, 1) != 1) {
        return PatchResult::NotFound;
    }
    // A length byte of 0 gives a name of 255 bytes; 1 an empty name, which
    // leaves nothing to look for.
    const std::uint8_t nameLength = static_cast<std::uint8_t>(lengthByte - 1);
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
    const std::int64_t back = static_cast<std::int64_t>(kFaceBlockToName) + nameLength;
    if (after - back < 0) {
        throw FileError(savePath, "the player's face block lies before the start of the file");
    }
    blockOffset = saveFile.Seek(-back, CMyFile::SeekFrom::Current);
    return PatchResult::Found;
}

}  // namespace

FaceBlockSearch FindFaceBlock(CMyFile& saveFile, const std::string& savePath, NameAloneSearch nameAlone) {
    return FindFaceBlock(saveFile, savePath, ReadSaveGame(saveFile), nameAlone);
}

FaceBlockSearch FindFaceBlock(CMyFile& saveFile, const std::string& savePath, const SaveGameReading& reading,
                              NameAloneSearch nameAlone) {
    FaceBlockSearch search;
    if (reading.structure) {
        search.structureRead = true;
        if (const std::optional<std::uint64_t>& block = reading.structure->player.faceBlockOffset) {
            search.result = PatchResult::Found;
            search.offset = saveFile.Seek(static_cast<std::int64_t>(*block), CMyFile::SeekFrom::Begin);
        }
        return search;
    }
    search.structureProblem = reading.problem;
    search.result = nameAlone == NameAloneSearch::Allowed ? FindFaceBlockByNameAlone(saveFile, savePath, search.offset)
                                                          : PatchResult::Damaged;
    return search;
}

PatchResult PatchPlayerFace(CMyFile& saveFile, const std::string& savePath, const FileStatus& status,
                            const FaceValues& faceGenValues, const FaceValues& raceValues, BlendMode shapeMode,
                            BlendMode toneMode, NameAloneSearch nameAlone) {
    const FaceBlockSearch search = FindFaceBlock(saveFile, savePath, nameAlone);
    if (search.result != PatchResult::Found) {
        return search.result;
    }
    return PatchFaceBlock(saveFile, savePath, status, search, faceGenValues, raceValues, shapeMode, toneMode);
}

PatchResult PatchFaceBlock(CMyFile& saveFile, const std::string& savePath, const FileStatus& status,
                           const FaceBlockSearch& search, const FaceValues& faceGenValues, const FaceValues& raceValues,
                           BlendMode shapeMode, BlendMode toneMode) {
    const std::uint64_t blockStart = search.offset;
    saveFile.Seek(static_cast<std::int64_t>(blockStart), CMyFile::SeekFrom::Begin);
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
