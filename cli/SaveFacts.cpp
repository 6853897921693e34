#include "cli/SaveFacts.h"

#include <cstdio>

#include "core/files/GameText.h"
#include "core/plugins/FormId.h"
#include "core/races/BuiltInRaces.h"

namespace kestrova {

std::string PlayerText(const SaveGameHeader& header) {
    return FromGameText(header.playerName) + ", level " + std::to_string(header.playerLevel) + ", in " +
           FromGameText(header.location);
}

std::string PlayTimeText(std::uint32_t milliseconds) {
    const std::uint32_t seconds = milliseconds / 1000;
    char text[24];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

std::string SaveTimeText(const SaveGameTime& time, char between) {
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u%c%02u:%02u:%02u", unsigned{time.year}, unsigned{time.month},
                  unsigned{time.day}, between, unsigned{time.hour}, unsigned{time.minute}, unsigned{time.second});
    return text;
}

const char* BuiltInRaceNameOf(std::uint32_t formId) {
    const BuiltInRace* race = FindBuiltInRace(formId);
    return race ? race->name : nullptr;
}

std::string SaveRaceText(const SaveRace& race) {
    if (const char* name = BuiltInRaceNameOf(race.formId))
        return std::string(name) + " (" + FormIdText(race.formId) + ")";
    // The game gives forms it makes while playing the top byte 0xFF.
    if (FormIdFileIndex(race.formId) == 0xFF) return FormIdText(race.formId) + ", a form made in this save";
    const std::optional<std::string> plugin = DefiningPlugin(race);
    return FormIdText(race.formId) + " of " +
           (plugin ? *plugin
                   : "plugin " + std::to_string(FormIdFileIndex(race.formId)) +
                         ", which the save game's "
                         "plugin list does not name");
}

JsonValue SaveRaceJson(const SaveRace& race) {
    const char* name = BuiltInRaceNameOf(race.formId);
    const std::optional<std::string> plugin = DefiningPlugin(race);
    return JsonValue::Object()
        .Set("formId", JsonValue::String(FormIdText(race.formId)))
        .Set("name", name ? JsonValue::String(name) : JsonValue())
        .Set("plugin", plugin ? JsonValue::String(*plugin) : JsonValue());
}

}  // namespace kestrova
