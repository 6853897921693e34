#include "wizard/RaceQuestion.h"

#include "core/files/GameText.h"
#include "core/plugins/FormId.h"
#include "core/races/BuiltInRaces.h"
#include "core/races/RaceMatch.h"
#include "core/races/SaveRaceLookup.h"
#include "gamefolders/GameFolders.h"
#include "wizard/ConversionState.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

// The name the record of the save's race gives it, in the file that defines
// it; empty when the game, the file or a name is not there.
std::string RecordedName(const SaveRace& race, GameFolders& folders) {
    std::string masterPath;
    if (folders.GetMasterFilePath(masterPath) != RegistryLookupResult::Found) return {};
    const SaveRaceLookup lookup = LoadSaveRace(race, masterPath);
    return lookup.outcome == SaveRaceOutcome::Loaded ? FromGameText(lookup.race.name) : std::string();
}

// "Argonian"; "Kestrova Highlander (0x03000D62 from Highlands.esp)";
// "0x03000D62 from Highlands.esp" when its record gives no name.
std::string SaveRaceText(const SaveRace& race, GameFolders& folders) {
    if (const BuiltInRace* builtIn = FindBuiltInRace(race.formId)) return builtIn->name;
    const std::optional<std::string> plugin = DefiningPlugin(race);
    const std::string where =
        FormIdText(race.formId) + (plugin ? " " + (texts::kRaceFromPlugin + *plugin) : std::string());
    const std::string name = plugin ? RecordedName(race, folders) : std::string();
    return name.empty() ? where : name + " (" + where + ")";
}

// "Imperial"; "Kestrova Highlander (from Highlands.esp)".
std::string ChosenRaceText(const std::string& name, const ChosenRace& race) {
    if (race.pluginFileName.empty()) return name;
    return name + " (" + texts::kRaceFromPlugin + race.pluginFileName + ")";
}

}  // namespace

std::optional<std::string> RaceQuestion(const ConversionState& state, const std::optional<SaveRace>& saveRace,
                                        GameFolders& folders) {
    if (!state.raceIdentity) return std::nullopt;
    if (MatchRaces(saveRace, state.raceIdentity) != RaceMatch::Different) return std::nullopt;
    return texts::kRaceQuestionSaveRace + SaveRaceText(*saveRace, folders) + texts::kRaceQuestionFaceRace +
           ChosenRaceText(state.raceName, *state.raceIdentity) + texts::kRaceQuestionEnd;
}

}  // namespace kestrova
