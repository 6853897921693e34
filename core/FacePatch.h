#pragma once
// Rewriting the player's face block in a save game.

#include <cstdint>
#include <string>

#include "core/FaceTypes.h"
#include "core/FileStatus.h"

namespace kestrova {

class CMyFile;

enum class PatchResult { Found, NotFound };

// Found: the face block (found as FindFaceBlock finds it) was written, the save
// game closed and the status given to the save game and, when it exists, its
// backup. NotFound: nothing was written and the save game is still open.
PatchResult PatchPlayerFace(CMyFile& saveFile, const std::string& savePath, const FileStatus& status,
                            const FaceValues& faceGenValues, const FaceValues& raceValues, BlendMode shapeMode,
                            BlendMode toneMode);

struct FaceBlockSearch {
    PatchResult result = PatchResult::NotFound;
    std::uint64_t offset = 0;  // with Found: the block's first byte
    // Whether the save game's structure was read: then only the data of the
    // player's record was searched, and the block lies inside it.
    bool structureRead = false;
    std::string structureProblem;  // otherwise, why it was not readable
};

// Finds the player's face block as the patch does, writing nothing; with
// Found the file stands at the block. When the save game's structure is
// readable (SaveGameReader.h), the block is the one that the player's name
// leads to inside the player's record, or none. Otherwise the whole file after
// the header's copy of the name is searched, and a block that would begin
// before the start of the file throws FileError, as the patch does.
FaceBlockSearch FindFaceBlock(CMyFile& saveFile, const std::string& savePath);

}  // namespace kestrova
