#pragma once
// A save game's player's face as it stands: the 520 bytes of the face block
// inside the player's record, the player's name and race. Read from the save
// game's structure alone: a save game whose structure is not readable gives
// no face, as no search by the name alone is safe to read from.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/facegen/FaceTypes.h"
#include "core/races/RaceMatch.h"
#include "core/savegame/FaceNameRule.h"

namespace kestrova {

class CMyFile;

enum class SaveFaceOutcome {
    Read,
    NotASaveGame,  // no "TES4SAVEGAME" at its start
    Damaged,       // the structure is not readable
    FaceNotFound,  // the player's record holds no face block
};

struct SaveFace {
    std::uint64_t blockOffset = 0;
    std::array<std::uint8_t, kFaceBlockSize> block{};
    FaceValues values{};     // the block's 130 floats
    std::string playerName;  // as the header holds it, in the game's code page
    std::optional<SaveRace> race;
    std::string whyRaceUnknown;  // without a race: why, as WhySaveRaceIsUnknown tells it
    std::vector<std::string> plugins;  // the save's plugin list, as stored
};

struct SaveFaceReading {
    SaveFaceOutcome outcome = SaveFaceOutcome::NotASaveGame;
    SaveFace face;        // with Read
    std::string problem;  // with Damaged: the save reader's sentence
};

// Reads the file from its start; its position afterwards is not specified.
// A failed read of the file class throws FileError.
SaveFaceReading ReadSaveFace(CMyFile& file);

// Whether the file, read from its start, begins with the save game's
// signature: a save game is known by its content, whatever its name.
bool IsSaveGameFile(const std::string& path);

}  // namespace kestrova
