/*
 * Reads the player's face in steps that each depend on the one before: signature, structure, the
 * block's offset, then its bytes. The first step to fail decides the outcome and ends the reading.
 */
#include "core/conversion/SaveFace.h"

#include <cstring>

#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

namespace {

bool HasSignature(CMyFile& file) {
    file.Seek(0, CMyFile::SeekFrom::Begin);
    return HasSaveGameSignature(file);
}

FaceValues ValuesOf(const std::array<std::uint8_t, kFaceBlockSize>& block) {
    FaceValues values{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        std::uint32_t bits = 0;
        // Bytes are joined lowest first, whatever the machine's own order: 00 00 80 3F gives the
        // bits 0x3F800000, the float 1.0.
        for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(block[4 * i + b]) << (8 * b);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    return values;
}

}  // namespace

SaveFaceReading ReadSaveFace(CMyFile& file) {
    SaveFaceReading reading;
    // The outcome is still NotASaveGame here, from its initializer.
    if (!HasSignature(file)) return reading;
    file.Seek(0, CMyFile::SeekFrom::Begin);
    const SaveGameReading save = ReadSaveGame(file);
    if (!save.structure) {
        reading.outcome = SaveFaceOutcome::Damaged;
        reading.problem = save.problem;
        return reading;
    }
    const std::optional<std::uint64_t>& offset = save.structure->player.faceBlockOffset;
    if (!offset) {
        reading.outcome = SaveFaceOutcome::FaceNotFound;
        return reading;
    }
    SaveFace& face = reading.face;
    file.Seek(static_cast<std::int64_t>(*offset), CMyFile::SeekFrom::Begin);
    // The reader found the block inside the record's data, so it is all there.
    if (file.Read(face.block.data(), face.block.size()) != face.block.size()) {
        reading.outcome = SaveFaceOutcome::FaceNotFound;
        return reading;
    }
    face.blockOffset = *offset;
    face.values = ValuesOf(face.block);
    face.playerName = save.header->playerName;
    face.race = SaveRaceOf(save);
    face.whyRaceUnknown = WhySaveRaceIsUnknown(save);
    face.plugins = save.structure->plugins;
    reading.outcome = SaveFaceOutcome::Read;
    return reading;
}

// A file that does not open gives false without being read; one that does is closed again on
// return.
bool IsSaveGameFile(const std::string& path) {
    CMyFile file;
    return file.Open(path, CMyFile::Mode::Read) && HasSignature(file);
}

}  // namespace kestrova
