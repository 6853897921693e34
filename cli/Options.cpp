#include "cli/Options.h"

#include <algorithm>
#include <map>

namespace kestrova {

namespace {

const std::map<std::string, BlendMode> kModes = {
    {"keep", BlendMode::Keep}, {"racial", BlendMode::AllowRacial}, {"facegen", BlendMode::ForceFaceGen}};

bool ParseMode(const std::string& option, const std::string& value, BlendMode& mode, std::string& problem) {
    const auto found = kModes.find(value);
    if (found == kModes.end()) {
        problem = option + " takes keep, racial or facegen, not '" + value + "'";
        return false;
    }
    mode = found->second;
    return true;
}

// "--name=value" is split into its two parts; anything else is left whole.
void SplitValue(std::string& argument, std::string& value, bool& hasValue) {
    const std::size_t equals = argument.find('=');
    hasValue = argument.compare(0, 2, "--") == 0 && equals != std::string::npos;
    if (hasValue) {
        value = argument.substr(equals + 1);
        argument.resize(equals);
    }
}

// --plugin and --game together, or --plugin with the save's own race, are refused.
bool CheckRaceOptions(const Options& options, std::string& problem) {
    if (!options.pluginPath.empty() && !options.gameFolder.empty()) {
        problem = "--plugin and --game exclude each other: a custom race is read from its plugin alone";
        return false;
    }
    if (options.raceName == kSaveRace && !options.pluginPath.empty()) {
        problem =
            "--race save takes the save game's own race, from the plugin that defines it; --plugin names a "
            "custom race's";
        return false;
    }
    return true;
}

// --export-face and --restore, with the options each takes.
bool ParseOtherAction(bool restore, const std::vector<std::string>& given, Options& options, std::string& problem) {
    const std::string action = restore ? "--restore" : "--export-face";
    const std::vector<std::string> taken =
        restore ? std::vector<std::string>{"--restore", "--save"}
                : std::vector<std::string>{"--export-face", "--save", "--race", "--plugin", "--game", "--replace"};
    for (const std::string& option : given) {
        if (std::find(taken.begin(), taken.end(), option) == taken.end()) {
            problem = action + " takes " +
                      (restore ? "--save and --json"
                               : "--save, --race, --plugin, --game, "
                                 "--replace and --json") +
                      ", not " + option;
            return false;
        }
    }
    if (restore && !options.exportFacePath.empty()) {
        problem = "--restore takes --save and --json, not --export-face";
        return false;
    }
    if (options.savePath.empty()) {
        problem = "missing --save";
        return false;
    }
    if (options.raceName.empty()) options.raceName = kSaveRace;
    if (!CheckRaceOptions(options, problem)) return false;
    options.action = restore ? Options::Action::Restore : Options::Action::ExportFace;
    return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    const std::map<std::string, std::string*> texts = {{"--face", &options.facePath},
                                                       {"--race", &options.raceName},
                                                       {"--plugin", &options.pluginPath},
                                                       {"--game", &options.gameFolder},
                                                       {"--save", &options.savePath},
                                                       {"--texture", &options.texturePath},
                                                       {"--export-face", &options.exportFacePath}};
    bool info = false, restore = false;
    const std::map<std::string, bool*> flags = {{"--rewrite-backup", &options.rewriteBackup},
                                                {"--without-backup", &options.withoutBackup},
                                                {"--dry-run", &options.dryRun},
                                                {"--any-race", &options.anyRace},
                                                {"--replace", &options.replace},
                                                {"--by-name", &options.byName},
                                                {"--json", &options.json},
                                                {"--info", &info},
                                                {"--restore", &restore}};
    std::string shape = "facegen", tone = "facegen";
    std::vector<std::string> saves;       // the arguments that are no options: for --info
    std::vector<std::string> conversion;  // the conversion's options given, which --info does not take

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i].empty() || arguments[i][0] != '-') {
            saves.push_back(arguments[i]);
            continue;
        }
        std::string name = arguments[i], value;
        bool hasValue = false;
        SplitValue(name, value, hasValue);
        if (name == "--help" || name == "-h") {
            options.action = Options::Action::Help;
            return true;
        }
        if (name == "--version" || name == "-V") {
            options.action = Options::Action::Version;
            return true;
        }
        if (name != "--info" && name != "--json") conversion.push_back(name);
        const auto flag = flags.find(name);
        if (flag != flags.end() && !hasValue) {
            *flag->second = true;
            continue;
        }
        std::string* target = nullptr;
        if (texts.count(name)) target = texts.at(name);
        if (name == "--shape") target = &shape;
        if (name == "--tone") target = &tone;
        if (target == nullptr) {
            problem = "unknown option '" + arguments[i] + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 == arguments.size()) {
                problem = name + " needs a value";
                return false;
            }
            value = arguments[++i];
        }
        if (value.empty()) {
            problem = name + " needs a value that is not empty";
            return false;
        }
        *target = value;
    }

    if (info) {
        if (!conversion.empty()) {
            problem = "--info takes save games and --json, not " + conversion.front();
            return false;
        }
        if (saves.empty()) {
            problem = "--info needs the save games to describe";
            return false;
        }
        options.action = Options::Action::Info;
        options.infoPaths = saves;
        return true;
    }
    if (!saves.empty()) {
        problem = "unknown option '" + saves.front() + "'";
        return false;
    }
    if (!options.exportFacePath.empty() || restore) {
        return ParseOtherAction(restore, conversion, options, problem);
    }
    for (const auto& [option, text] : {std::pair{"--face", &options.facePath}, std::pair{"--race", &options.raceName},
                                       std::pair{"--save", &options.savePath}}) {
        if (text->empty()) {
            problem = std::string("missing ") + option;
            return false;
        }
    }
    if (!CheckRaceOptions(options, problem)) return false;
    if (!ParseMode("--shape", shape, options.shapeMode, problem) ||
        !ParseMode("--tone", tone, options.toneMode, problem)) {
        return false;
    }
    if (options.shapeMode == BlendMode::Keep && options.toneMode == BlendMode::Keep) {
        problem = "--shape and --tone cannot both be keep: the face would not change";
        return false;
    }
    return true;
}

const char* BlendModeName(BlendMode mode) {
    for (const auto& [name, value] : kModes) {
        if (value == mode) return name.c_str();
    }
    return "keep";
}

std::string HelpText() {
    return R"(Usage: kestrova-convert --face FACE.fg --race NAME|save [--plugin FILE.esp | --game FOLDER]
                        --save SAVE.ess [--shape keep|racial|facegen] [--tone keep|racial|facegen]
                        [--texture OUT.jpg [--replace]] [--rewrite-backup] [--without-backup]
                        [--any-race] [--by-name] [--dry-run] [--json]
       kestrova-convert --export-face FACE.fg --save SAVE.ess [--race NAME|save]
                        [--plugin FILE.esp | --game FOLDER] [--replace] [--json]
       kestrova-convert --restore --save SAVE.ess [--json]
       kestrova-convert --info SAVE.ess... [--json]
       kestrova-convert -h | --help | -V | --version

Puts the FaceGen face FACE.fg onto the player of the Oblivion save game SAVE.ess,
after backing the save game up beside it as SAVE.ess.kstrv_bak. With --info, tells
what each save game holds and writes nothing.

  --face FACE.fg      the FaceGen face file, or a save game (known by its
                      content, whatever its name): its player's face, with
                      its player's race's own values, as --race save finds them
  --race NAME         the player's race: one of Argonian, Breton, Dark Elf, Dremora,
                      High Elf, Imperial, Khajiit, Nord, Orc, Redguard, Wood Elf
                      (named in English in every edition; read from the game's
                      Data/Oblivion.esm), or with --plugin the exact name of a
                      custom race
  --race save         the race the save game gives its player, read from the game's
                      Data/Oblivion.esm or from the plugin of the save's own list
                      that defines it, in the game's Data folder
  --plugin FILE.esp   the plugin (.esp or .esm) that holds the custom race NAME
  --game FOLDER       the game's folder, holding Data/Oblivion.esm and the plugins,
                      for a built-in race or --race save (default: the installed game)
  --save SAVE.ess     the save game to convert
  --shape MODE        the face's shape: keep (the save game's own), racial (the
                      FaceGen values as they are, which the game adds to the
                      race's own face) or facegen (the FaceGen face itself: the
                      race's own values taken off; the default)
  --tone MODE         the same for the face's tone; keep for both is refused
  --texture OUT.jpg   also write the face file's detail texture (".jpg" is
                      appended when missing); a file already there is
                      refused, writing nothing
  --replace           replace the texture's (or exported face's) file when
                      it exists
  --rewrite-backup    replace an existing backup (default: keep it, make none)
  --without-backup    convert even when no backup can be made (default: stop)
  --any-race          convert even when the save's player is of another race
                      than NAME (default: stop, writing nothing)
  --by-name           convert a damaged save game, whose structure is not
                      readable, finding the face block by the player's name
                      alone, which may write it in the wrong place (default:
                      stop, writing nothing)
  --dry-run           check everything and say where the face block lies, but
                      write nothing
  --export-face FACE.fg
                      write the face of SAVE.ess's player as a FaceGen file
                      (the save's values plus its race's; --race defaults to
                      save); an existing file is replaced only with --replace
  --restore           put the face of the backup SAVE.ess.kstrv_bak back into
                      SAVE.ess, changing nothing else of it
  --json              the report on standard output as one JSON object
  --info SAVE.ess...  for each save game: its player, level, location, number,
                      play time, when it was saved, the player's race, its
                      plugins, whether its structure is readable and where the
                      face block lies; with --json one JSON array of objects
  -h, --help          this text
  -V, --version       the program's version

Exit codes:
  0  converted (with --dry-run: everything is in order; with --info: every
     save game was read)
  1  an unexpected failure (out of memory)
  2  usage: options missing, unknown or contradictory, or the texture, the
     exported face or the backup would replace a file the run reads or
     writes or a file of the game (by any name or link), or the texture's or
     exported face's file exists and --replace is not given
  3  the face file does not open or is not a FaceGen file, or is a save game
     whose structure is not readable or holds no face
  4  the race: no game folder found, the plugin does not open, or lacks the race
     (also the race of a save game taken as the face)
  5  the save game does not open or is not an Oblivion save file, or it is
     damaged and --by-name was not given (with --info: the first save game
     that does not open or is not one, or whose header is not readable)
  6  the player's face data was not found in the save game
  7  no backup could be made; nothing was written (see --without-backup)
  8  a file error: a read or write failed; the message names the file
  9  the save's player is of another race than the face is fitted to; nothing
     was written (see --any-race)
  10  --restore refused: no backup, a backup of another player, or a save
     game or backup whose structure is not readable; nothing was written
Every failure but 8 leaves all files as they were.
)";
}

}  // namespace kestrova
