#include "core/races/RaceMatch.h"

#include <algorithm>

#include "core/files/GameText.h"
#include "core/plugins/FormId.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file that defines the chosen custom race; nullopt when its form ID's top
// byte is past the plugin itself.
std::optional<std::string> DefiningFile(const ChosenRace& race) {
    const std::size_t index = FormIdFileIndex(race.formId);
    if (index < race.pluginMasters.size()) return race.pluginMasters[index];
    if (index == race.pluginMasters.size()) return race.pluginFileName;
    return std::nullopt;
}

}  // namespace

bool SameFileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::optional<SaveRace> SaveRaceOf(const SaveGameReading& reading) {
    if (!reading.structure || !reading.structure->player.raceFormId) return std::nullopt;
    SaveRace race;
    race.formId = *reading.structure->player.raceFormId;
    for (const std::string& plugin : reading.structure->plugins) race.plugins.push_back(FromGameText(plugin));
    return race;
}

std::string WhySaveRaceIsUnknown(const SaveGameReading& reading) {
    if (!reading.structure) return "its structure is not readable: " + reading.problem;
    const SavePlayerRecord& player = reading.structure->player;
    if (!player.faceBlockOffset) return "the player's record holds no face block, which the race follows";
    if (!player.raceFormId) return "the race's reference after the face block is not in the form ID array";
    return {};
}

std::optional<std::string> DefiningPlugin(const SaveRace& race) {
    const std::size_t index = FormIdFileIndex(race.formId);
    if (index < race.plugins.size()) return race.plugins[index];
    return std::nullopt;
}

RaceMatch MatchRaces(const std::optional<SaveRace>& saveRace, const std::optional<ChosenRace>& chosenRace) {
    if (!saveRace || !chosenRace) return RaceMatch::Unknown;
    if (chosenRace->pluginFileName.empty()) {
        return saveRace->formId == chosenRace->formId ? RaceMatch::Same : RaceMatch::Different;
    }
    if (!DefiningPlugin(*saveRace)) return RaceMatch::Unknown;
    // The chosen race as the save game would name it: by its defining file's
    // place in the save's plugin list.
    const std::optional<std::string> chosenFile = DefiningFile(*chosenRace);
    if (!chosenFile) return RaceMatch::Unknown;
    const std::vector<std::string>& plugins = saveRace->plugins;
    const auto loaded = std::find_if(plugins.begin(), plugins.end(),
                                     [&](const std::string& plugin) { return SameFileName(plugin, *chosenFile); });
    if (loaded == plugins.end()) return RaceMatch::Unknown;
    const std::uint32_t inSave =
        static_cast<std::uint32_t>(loaded - plugins.begin()) << 24 | FormIdInFile(chosenRace->formId);
    return saveRace->formId == inSave ? RaceMatch::Same : RaceMatch::Different;
}

}  // namespace kestrova
