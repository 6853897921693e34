#pragma once
// Rewriting the player's face block in a save game.

#include <cstdint>
#include <string>

#include "core/facegen/FaceTypes.h"
#include "core/files/FileStatus.h"

namespace kestrova {

class CMyFile;
struct SaveGameReading;

// Damaged: the save game's structure is not readable and the search by the
// player's name alone was refused.
enum class PatchResult { Found, NotFound, Damaged };

// Whether the face block of a save game whose structure is not readable may be
// found by the player's name alone. In a damaged file that search can land far
// from the player's record, so only the user's own choice allows it.
enum class NameAloneSearch { Refused, Allowed };

// Found: the face block (found as FindFaceBlock finds it) was written, the save
// game closed and the status given to the save game and, when it exists, its
// backup. NotFound and Damaged: nothing was written and the save game is still open.
PatchResult PatchPlayerFace(CMyFile& saveFile, const std::string& savePath, const FileStatus& status,
                            const FaceValues& faceGenValues, const FaceValues& raceValues, BlendMode shapeMode,
                            BlendMode toneMode, NameAloneSearch nameAlone);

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
// leads to inside the player's record, or none. Otherwise the result is
// Damaged when nameAlone is Refused; when it is Allowed, the whole file after
// the header's copy of the name is searched, and a block that would begin
// before the start of the file throws FileError, as the patch does.
FaceBlockSearch FindFaceBlock(CMyFile& saveFile, const std::string& savePath, NameAloneSearch nameAlone);
// The same search with the save game's structure as ReadSaveGame gave it from
// this open file, so that it is not read again.
FaceBlockSearch FindFaceBlock(CMyFile& saveFile, const std::string& savePath, const SaveGameReading& reading,
                              NameAloneSearch nameAlone);

// The patch of PatchPlayerFace at the block that search found (Found), from
// whatever position the file stands at; NotFound when the file has no whole
// block there.
PatchResult PatchFaceBlock(CMyFile& saveFile, const std::string& savePath, const FileStatus& status,
                           const FaceBlockSearch& search, const FaceValues& faceGenValues, const FaceValues& raceValues,
                           BlendMode shapeMode, BlendMode toneMode);

}  // namespace kestrova
