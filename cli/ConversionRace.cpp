#include "cli/ConversionRace.h"

#include <cctype>

#include "cli/SaveFacts.h"
#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "core/plugins/FormId.h"
#include "core/races/BuiltInRaceLookup.h"
#include "core/races/BuiltInRaces.h"
#include "core/races/CustomRaceIdentity.h"
#include "core/races/RaceLookup.h"
#include "core/races/SaveRaceLookup.h"
#include "core/savegame/SaveGameReader.h"
#include "gamefolders/MasterFile.h"
#include "messages/Messages.h"
#include "messages/SpecialFileTexts.h"

namespace kestrova {

namespace {

// The race lookup takes names of at most this many characters.
constexpr std::size_t kMaxRaceNameLength = 254;

// The top byte of the form IDs of forms the game made while playing.
constexpr std::uint8_t kCreatedFormIndex = 0xFF;

// The characters of a UTF-8 text: each begins with a byte that does not continue another.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The built-in race of that name, whatever the case typed; null when it is none of them.
const BuiltInRace* BuiltInRaceNamed(const std::string& name) {
    for (const BuiltInRace& race : kBuiltInRaces) {
        if (SameLetters(name, race.name)) return &race;
    }
    return nullptr;
}

// The game's master file: in the folder that --game names, else the installed game's.
bool FindMasterFile(const Options& options, std::string& path, std::string& problem) {
    if (!options.gameFolder.empty()) {
        path = MasterFileInFolder(options.gameFolder);
        return true;
    }
    return FindInstalledMasterFile(path, problem);
}

void ReportRace(Report& report, const ConversionRace& race, const std::string& text, const std::string& name,
                JsonValue formId, const char* foundBy, const std::string& unreadable = {}, const char* label = "Race",
                const char* key = "race") {
    report.Line(label, text);
    JsonValue fields = JsonValue::Object()
                           .Set("name", JsonValue::String(name))
                           .Set("foundIn", JsonValue::String(race.file))
                           .Set("formId", std::move(formId))
                           .Set("foundBy", JsonValue::String(foundBy))
                           .Set("fromSave", JsonValue::Bool(race.fromSave));
    // Found by the byte search: why the plugin's records could not be read.
    if (!unreadable.empty()) fields.Set("recordsUnreadable", JsonValue::String(unreadable));
    report.Field(key, std::move(fields));
}

// A built-in race from the game's master file, or a custom race from its plugin.
ExitCode LoadTypedRace(const Options& options, Report& report, ConversionRace& race) {
    std::string name = options.raceName;
    std::string plugin = options.pluginPath;
    const BuiltInRace* builtIn = nullptr;
    if (plugin.empty()) {
        builtIn = BuiltInRaceNamed(options.raceName);
        if (builtIn == nullptr) {
            return report.Fail(ExitCode::Race, "'" + options.raceName +
                                                   "' is not one of the game's races; name the plugin of a custom "
                                                   "race with --plugin");
        }
        name = builtIn->name;
        std::string problem;
        if (!FindMasterFile(options, plugin, problem)) return report.Fail(ExitCode::Race, problem);
    }
    if (CharacterCount(name) > kMaxRaceNameLength) {
        return report.Fail(ExitCode::Race, "a race's name has at most 254 characters");
    }
    // The game's files hold the name in their own code page.
    std::string gameName;
    if (!ToGameText(name, gameName)) {
        return report.Fail(ExitCode::Race, std::string(texts::kNameOutsideGameCodePage) + " (race '" + name + "')");
    }
    // A built-in race that the master file does not hold by its name is taken by its form ID.
    BuiltInRaceLookup lookup;
    if (builtIn != nullptr) {
        lookup = LoadBuiltInRaceFaceValues(plugin, gameName, race.values);
    } else {
        const NamedRaceLookup named = kestrova::LoadNamedRace(plugin, gameName, race.values);
        lookup.result = named.result;
        lookup.raceValues = named.raceValues;
        lookup.formId = named.formId.value_or(0);
        lookup.byBytes = named.byBytes;
        lookup.problem = named.problem;
    }
    race.values = lookup.raceValues;
    const std::string unreadable = "the plugin's records cannot be read: " + lookup.problem;
    switch (lookup.result) {
    case RaceLookupResult::FileNotOpened:
        return report.Fail(ExitCode::Race, plugin, UnableToOpenText(texts::kUnableToOpenFile, plugin));
    case RaceLookupResult::NotAPlugin:
        return report.Fail(ExitCode::Race, plugin, texts::kNotAPluginFile);
    case RaceLookupResult::RaceRefused:
        return report.Fail(ExitCode::Race, plugin,
                           std::string(texts::kRaceNotReadable) + " (race '" + name + "'; " + lookup.problem + ")");
    case RaceLookupResult::RaceNotFound: {
        const std::string problem = lookup.problem.empty() ? "" : "; " + (lookup.byBytes ? unreadable : lookup.problem);
        return report.Fail(ExitCode::Race, plugin,
                           std::string(texts::kRaceNotFound) + " (race '" + name + "'" + problem + ")");
    }
    case RaceLookupResult::Loaded:
        break;
    }

    if (builtIn != nullptr) {
        race.identity = ChosenRace{builtIn->formId, {}, {}};
    } else {
        race.identity = IdentifyCustomRace(plugin, gameName);
    }
    race.file = plugin;
    race.description = name;
    if (race.identity) {
        race.description += " (" + FormIdText(race.identity->formId) +
                            (builtIn != nullptr ? "" : " of " + race.identity->pluginFileName) + ")";
    }
    const bool byFormId = lookup.foundBy == RaceFoundBy::FormId;
    const std::string found = byFormId         ? " by its form ID " + FormIdText(lookup.formId)
                              : lookup.byBytes ? " by searching its bytes for the name, as " + unreadable
                                               : "";
    ReportRace(report, race, name + ", found in " + plugin + found, name,
               race.identity ? JsonValue::String(FormIdText(race.identity->formId)) : JsonValue(),
               byFormId         ? "formId"
               : lookup.byBytes ? "bytes"
                                : "name",
               lookup.byBytes ? lookup.problem : "");
    return ExitCode::Done;
}

// The save game's structure, read without writing; a failure's code when it
// does not open or is not a save game.
ExitCode ReadSave(const std::string& path, Report& report, SaveGameReading& reading) {
    CMyFile save;
    if (!save.Open(path, CMyFile::Mode::Read)) {
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    }
    if (!HasSaveGameSignature(save)) {
        return report.Fail(ExitCode::SaveGame, path, texts::kNotASaveFile);
    }
    reading = ReadSaveGame(save);
    return ExitCode::Done;
}

// A sentence that follows another after a semicolon: its first letter small.
std::string AfterSemicolon(std::string sentence) {
    if (!sentence.empty()) sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

// Whose race is looked up, and how the report says so.
struct SaveRaceWording {
    std::string savePath;
    const char* label;   // the report's line
    const char* key;     // the JSON field
    const char* whose;   // "the save game's own"
    std::string advice;  // the last sentence of a failure
};

// The name the race goes by: a built-in race's English one, else its record's
// name, else its editor ID.
std::string NameOfSaveRace(const SaveRace& saveRace, const RaceRecord& record) {
    if (const char* name = BuiltInRaceNameOf(saveRace.formId)) return name;
    if (!record.name.empty()) return FromGameText(record.name);
    if (!record.editorId.empty()) return FromGameText(record.editorId);
    return FormIdText(saveRace.formId);
}

// The race of a save game's player, from the file that defines it.
ExitCode LoadSaveRace(const Options& options, const SaveRaceWording& wording, Report& report, ConversionRace& race) {
    const std::string& path = wording.savePath;
    const std::string& advice = wording.advice;
    SaveGameReading reading;
    if (const ExitCode code = ReadSave(path, report, reading); code != ExitCode::Done) return code;
    const std::optional<SaveRace> saveRace = SaveRaceOf(reading);
    if (!saveRace) {
        return report.Fail(
            ExitCode::Race, path,
            "The save game does not tell its player's race: " + WhySaveRaceIsUnknown(reading) + ". " + advice);
    }
    std::string master, problem;
    if (!FindMasterFile(options, master, problem)) return report.Fail(ExitCode::Race, problem);

    const std::string id = FormIdText(saveRace->formId);
    const SaveRaceLookup lookup = kestrova::LoadSaveRace(*saveRace, master);
    const std::string defines = " (the save game's race " + id + " is to be found there)";
    switch (lookup.outcome) {
    case SaveRaceOutcome::NoSuchPlugin:
        // A form ID's top byte of 0xFF is no plugin's: the game made the form while playing.
        if (FormIdFileIndex(saveRace->formId) == kCreatedFormIndex) {
            return report.Fail(
                ExitCode::Race, path,
                "The save game's race " + id + " is a form made in this save, which no plugin defines. " + advice);
        }
        return report.Fail(ExitCode::Race, path,
                           "The save game's race " + id + " is of plugin " +
                               std::to_string(FormIdFileIndex(saveRace->formId)) + " of its load order, but its " +
                               "plugin list names " + std::to_string(saveRace->plugins.size()) + " plugins.");
    case SaveRaceOutcome::NotAFileName:
        return report.Fail(ExitCode::Race, path,
                           "The save game's plugin list names \"" + lookup.pluginName + "\" as the file of its race " +
                               id + ", which is no file name of the Data folder: " + lookup.problem +
                               ". Nothing was read from it; " + AfterSemicolon(advice));
    case SaveRaceOutcome::FileNotOpened:
        return report.Fail(ExitCode::Race, lookup.pluginPath,
                           UnableToOpenText(texts::kUnableToOpenFile + defines, lookup.pluginPath));
    case SaveRaceOutcome::NotFound:
        return report.Fail(ExitCode::Race, lookup.pluginPath, texts::kRaceNotFound + defines);
    case SaveRaceOutcome::Malformed:
        return report.Fail(
            ExitCode::Race, lookup.pluginPath,
            std::string(texts::kRaceNotReadable) + " (the save game's race " + id + "; " + lookup.problem + ")");
    case SaveRaceOutcome::Loaded:
        break;
    }
    race.values = lookup.race.faceValues;
    race.fromSave = true;
    race.file = lookup.pluginPath;
    const std::string name = NameOfSaveRace(*saveRace, lookup.race);
    race.description = name + " (" + id + ")";
    ReportRace(report, race, name + ", " + wording.whose + " (" + id + "), found in " + lookup.pluginPath, name,
               JsonValue::String(FormIdText(lookup.race.formId)), "formId", {}, wording.label, wording.key);
    return ExitCode::Done;
}

const char* MatchName(RaceMatch match) {
    switch (match) {
    case RaceMatch::Same:
        return "same";
    case RaceMatch::Different:
        return "different";
    case RaceMatch::Unknown:
        break;
    }
    return "unknown";
}

}  // namespace

ExitCode LoadConversionRace(const Options& options, Report& report, ConversionRace& race) {
    if (options.raceName != kSaveRace) return LoadTypedRace(options, report, race);
    const SaveRaceWording wording{options.savePath, "Race", "race", "the save game's own",
                                  "Name the race with --race NAME."};
    return LoadSaveRace(options, wording, report, race);
}

ExitCode LoadFaceSaveRace(const Options& options, Report& report, ConversionRace& race) {
    const SaveRaceWording wording{options.facePath, "Face race", "faceRace", "the face's save game's own",
                                  "Its face cannot be taken without its race's own values."};
    return LoadSaveRace(options, wording, report, race);
}

ExitCode CheckRaceMatch(const Options& options, Report& report, const ConversionRace& race,
                        const std::optional<SaveRace>& saveRace) {
    const RaceMatch match = race.fromSave ? RaceMatch::Same : MatchRaces(saveRace, race.identity);
    report.Field("raceCheck", JsonValue::String(MatchName(match)));
    if (match != RaceMatch::Different) return ExitCode::Done;
    const std::string differ = "the save game's player is " + SaveRaceText(*saveRace) +
                               ", and the face is being fitted to " + race.description;
    if (!options.anyRace) {
        return report.Fail(ExitCode::RaceMismatch, options.savePath,
                           "The face is made for another race: " + differ +
                               ". Nothing was written; --any-race converts all the same.");
    }
    report.Line("Race check", differ + "; going on all the same (--any-race)");
    return ExitCode::Done;
}

}  // namespace kestrova
