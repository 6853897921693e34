#pragma once
// The one record through which the pages and the file operations pass values.
// Nothing in it is reset between passes through the wizard.

#include <string>
#include <vector>

#include "core/FaceGenFile.h"
#include "core/FaceTypes.h"

namespace kestrova {

struct ConversionState : FaceGenData {  // rawCoefficients, faceGenValues, texture
    FaceValues raceValues{};
    BlendMode shapeMode = BlendMode::ForceFaceGen;
    BlendMode toneMode = BlendMode::ForceFaceGen;
    std::string saveFilePath;
    // The other files of the run, so that nothing it writes replaces one of them.
    std::string faceFilePath;               // the face file last read
    std::string raceFilePath;               // the plugin or master file the race was last read from
    std::vector<std::string> texturePaths;  // every texture written
};

}  // namespace kestrova
