#include "cli/SaveInfo.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/Json.h"
#include "cli/Report.h"
#include "cli/SaveFacts.h"
#include "core/conversion/FacePatch.h"
#include "core/files/FileError.h"
#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "core/races/RaceMatch.h"
#include "core/savegame/SaveGameReader.h"
#include "messages/Messages.h"
#include "messages/SpecialFileTexts.h"

namespace kestrova {

namespace {

const char kHeaderNotReadable[] = "This is an Oblivion save file, but its header is not readable.";

// What one save game holds, or why it could not be told.
struct SaveInfo {
    std::string path;
    ExitCode code = ExitCode::Done;
    std::string failure;  // with another code than Done
    SaveGameReading reading;
    FaceBlockSearch face;
};

// Reads the save game, opened for reading alone: the structure once, and the
// face block as a conversion finds it (with --by-name, for a damaged one).
SaveInfo ReadInfo(const std::string& path) {
    SaveInfo info;
    info.path = path;
    const auto failed = [&](ExitCode code, std::string text) {
        info.code = code;
        info.failure = std::move(text);
        return info;
    };
    try {
        CMyFile file;
        if (!file.Open(path, CMyFile::Mode::Read)) {
            return failed(ExitCode::SaveGame, UnableToOpenText(texts::kUnableToOpenFile, path));
        }
        if (!HasSaveGameSignature(file)) return failed(ExitCode::SaveGame, texts::kNotASaveFile);
        info.reading = ReadSaveGame(file);
        if (!info.reading.header) return failed(ExitCode::SaveGame, kHeaderNotReadable);
        info.face = FindFaceBlock(file, path, info.reading, NameAloneSearch::Allowed);
    } catch (const FileError& error) {
        return failed(ExitCode::FileError, kOperationFailed + error.Reason());
    }
    return info;
}

std::string StructureText(const SaveInfo& info) {
    return info.reading.structure ? "readable" : "not readable: " + info.reading.problem;
}

std::string FaceBlockText(const SaveInfo& info) {
    if (info.face.result == PatchResult::NotFound) {
        return info.reading.structure ? "not found in the player's record" : "not found";
    }
    const std::string at = "at offset " + std::to_string(info.face.offset) + " (520 bytes)";
    return info.reading.structure ? at : at + ", found by the player's name alone";
}

// The number of plugins and their names in the save's order, which is the
// index a form ID's top byte gives: "2: Oblivion.esm, Knights.esp".
std::string PluginsText(const SaveInfo& info) {
    if (!info.reading.structure) return "not known";
    const std::vector<std::string>& plugins = info.reading.structure->plugins;
    std::string text = std::to_string(plugins.size());
    for (std::size_t i = 0; i < plugins.size(); ++i) text += (i ? ", " : ": ") + FromGameText(plugins[i]);
    return text;
}

JsonValue PluginsJson(const SaveInfo& info) {
    if (!info.reading.structure) return JsonValue();
    JsonValue names = JsonValue::Array();
    for (const std::string& plugin : info.reading.structure->plugins)
        names.Append(JsonValue::String(FromGameText(plugin)));
    return names;
}

void WriteText(const SaveInfo& info, Report& report) {
    const SaveGameHeader& header = *info.reading.header;
    const std::optional<SaveRace> race = SaveRaceOf(info.reading);
    report.Line("Save game", info.path);
    report.Line("Player", PlayerText(header));
    report.Line("Number", std::to_string(header.saveNumber));
    report.Line("Play time", PlayTimeText(header.gameTicks));
    report.Line("Saved", SaveTimeText(header.saveTime));
    report.Line("Race", race ? SaveRaceText(*race) : "not known: " + WhySaveRaceIsUnknown(info.reading));
    report.Line("Plugins", PluginsText(info));
    report.Line("Structure", StructureText(info));
    report.Line("Face block", FaceBlockText(info));
}

JsonValue InfoJson(const SaveInfo& info) {
    JsonValue json = JsonValue::Object();
    json.Set("saveGame", JsonValue::String(info.path));
    if (info.code != ExitCode::Done) {
        return json.Set("exitCode", JsonValue::Number(static_cast<int>(info.code)))
            .Set("message", JsonValue::String(info.failure));
    }
    const SaveGameHeader& header = *info.reading.header;
    const std::optional<SaveRace> race = SaveRaceOf(info.reading);
    const bool readable = info.reading.structure.has_value();
    const bool found = info.face.result == PatchResult::Found;
    return json.Set("player", JsonValue::String(FromGameText(header.playerName)))
        .Set("level", JsonValue::Number(header.playerLevel))
        .Set("location", JsonValue::String(FromGameText(header.location)))
        .Set("saveNumber", JsonValue::Number(header.saveNumber))
        .Set("playTime", JsonValue::String(PlayTimeText(header.gameTicks)))
        .Set("playTimeMilliseconds", JsonValue::Number(header.gameTicks))
        .Set("saved", JsonValue::String(SaveTimeText(header.saveTime, 'T')))
        .Set("race", race ? SaveRaceJson(*race) : JsonValue())
        .Set("plugins", PluginsJson(info))
        .Set("structureReadable", JsonValue::Bool(readable))
        .Set("structureProblem", readable ? JsonValue() : JsonValue::String(info.reading.problem))
        .Set("faceBlockOffset", found ? JsonValue::Number(static_cast<std::int64_t>(info.face.offset)) : JsonValue());
}

}  // namespace

ExitCode RunSaveInfo(const Options& options, std::ostream& out, std::ostream& err) {
    Report report(out, err);
    ExitCode code = ExitCode::Done;
    bool shown = false;  // a save game's lines, which the next one's follow after a blank line
    if (options.json) out << "[\n";
    for (std::size_t i = 0; i < options.infoPaths.size(); ++i) {
        const SaveInfo info = ReadInfo(options.infoPaths[i]);
        if (info.code != ExitCode::Done) {
            report.Fail(info.code, info.path, info.failure);
            if (code == ExitCode::Done) code = info.code;
        }
        if (options.json) {
            out << InfoJson(info).Text() << (i + 1 < options.infoPaths.size() ? ",\n" : "\n");
        } else if (info.code == ExitCode::Done) {
            if (shown) out << '\n';
            WriteText(info, report);
            shown = true;
        }
    }
    if (options.json) out << "]\n";
    out << std::flush;
    return code;
}

}  // namespace kestrova
