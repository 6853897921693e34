#pragma once
// The one record through which the pages and the file operations pass values.
// Nothing in it is reset between passes through the wizard.

#include <optional>
#include <string>
#include <vector>

#include "core/conversion/FacePatch.h"
#include "core/facegen/FaceGenFile.h"
#include "core/facegen/FaceTypes.h"
#include "core/races/RaceMatch.h"

namespace kestrova {

// A save game taken as the face: its player's face block and its race's own
// values, whose sum is then faceGenValues.
struct FaceSave {
    FaceValues block{};
    FaceValues raceValues{};
};

struct ConversionState : FaceGenData {  // rawCoefficients, faceGenValues, texture
    std::optional<FaceSave> faceSave;   // set when the face file last read is a save game
    FaceValues raceValues{};
    // The race the face is fitted to, as the race page last found it: its name
    // as the user gave it, and the race as the game knows it, by which the save
    // page tells whether the save's player is of it; nullopt when that is not
    // known (a custom race whose name lies in no race record of its plugin).
    std::string raceName;
    std::optional<ChosenRace> raceIdentity;
    BlendMode shapeMode = BlendMode::ForceFaceGen;
    BlendMode toneMode = BlendMode::ForceFaceGen;
    std::string saveFilePath;
    // Allowed once the user, asked on the save page's Next, chose to write the
    // face of that damaged save game by the player's name alone.
    NameAloneSearch nameAlone = NameAloneSearch::Refused;
    // The other files of the run, so that nothing it writes replaces one of them.
    std::string faceFilePath;               // the face file last read
    std::string raceFilePath;               // the plugin or master file the race was last read from
    std::vector<std::string> texturePaths;  // every texture written
};

}  // namespace kestrova
