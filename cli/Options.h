#pragma once
// The converter's command line.

#include <string>
#include <vector>

#include "core/facegen/FaceTypes.h"

namespace kestrova {

struct Options {
    enum class Action { Convert, ExportFace, Restore, Info, Help, Version };
    Action action = Action::Convert;

    std::vector<std::string> infoPaths;  // --info: the save games to describe
    bool json = false;                   // --json: what is written to standard output is JSON

    std::string facePath;        // a FaceGen file, or a save game whose player's face is taken
    std::string exportFacePath;  // --export-face: the FaceGen file the save's face is written to
    std::string raceName;        // kSaveRace: the save game's own
    std::string pluginPath;      // empty: a built-in race, in the game's master file
    std::string gameFolder;      // empty: the installed game is looked for
    std::string savePath;
    BlendMode shapeMode = BlendMode::ForceFaceGen;
    BlendMode toneMode = BlendMode::ForceFaceGen;
    std::string texturePath;  // empty: no texture is written
    bool replace = false;     // --replace: an existing texture or exported face file is replaced
    bool rewriteBackup = false;
    bool withoutBackup = false;
    bool dryRun = false;
    bool anyRace = false;  // --any-race: converts when the save's player is of another race
    bool byName = false;   // --by-name: a save game whose structure is not readable is converted all the same
};

// The race that --race names to take the save game's player's own.
constexpr char kSaveRace[] = "save";

// False with a one-line reason when the arguments (without the program's name)
// do not make a command.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& problem);

// "keep", "racial" or "facegen".
const char* BlendModeName(BlendMode mode);

// The text of --help.
std::string HelpText();

}  // namespace kestrova
