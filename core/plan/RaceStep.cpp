#include "core/plan/RaceStep.h"

#include <cctype>

#include "core/files/GameText.h"
#include "core/plugins/FormId.h"
#include "core/races/BuiltInRaces.h"
#include "core/races/CustomRaceIdentity.h"
#include "core/races/RaceLookup.h"

namespace kestrova {

namespace {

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

// A built-in race from the game's master file, or a custom race from its plugin.
RaceStep FindTypedRace(const RaceChoice& choice, const MasterLocation& master, const FaceValues& earlierValues) {
    RaceStep step;
    step.name = choice.name;
    step.file = choice.pluginPath;
    const bool inMaster = choice.kind != RaceChoice::Kind::Custom;
    const BuiltInRace* builtIn = choice.kind == RaceChoice::Kind::BuiltIn ? BuiltInRaceNamed(choice.name)
                                 : inMaster                               ? FindBuiltInRace(choice.name)
                                                                          : nullptr;
    if (choice.kind == RaceChoice::Kind::BuiltIn && builtIn == nullptr) {
        step.outcome = RaceStepOutcome::NotBuiltIn;
        return step;
    }
    if (inMaster) {
        if (builtIn != nullptr) step.name = builtIn->name;
        if (master.path.empty()) {
            step.outcome = RaceStepOutcome::NoMasterFile;
            step.problem = master.problem;
            return step;
        }
        step.file = master.path;
    }
    if (CharacterCount(step.name) > kMaxRaceNameLength) {
        step.outcome = RaceStepOutcome::NameTooLong;
        return step;
    }
    // The game's files hold the name in their own code page; a name that does
    // not fit it cannot be there, and is not searched for in another spelling.
    std::string gameName;
    if (!ToGameText(step.name, gameName)) {
        step.outcome = RaceStepOutcome::NotInCodePage;
        return step;
    }
    // A built-in race that the master file does not hold by its name is taken by its form ID.
    BuiltInRaceLookup lookup;
    if (inMaster) {
        lookup = LoadBuiltInRaceFaceValues(step.file, gameName, earlierValues);
    } else {
        const NamedRaceLookup named = LoadNamedRace(step.file, gameName, earlierValues);
        lookup.result = named.result;
        lookup.raceValues = named.raceValues;
        lookup.formId = named.formId.value_or(0);
        lookup.byBytes = named.byBytes;
        lookup.problem = named.problem;
    }
    step.values = lookup.raceValues;
    step.problem = lookup.problem;
    step.byBytes = lookup.byBytes;
    switch (lookup.result) {
    case RaceLookupResult::FileNotOpened:
        step.outcome = RaceStepOutcome::FileNotOpened;
        return step;
    case RaceLookupResult::NotAPlugin:
        step.outcome = RaceStepOutcome::NotAPlugin;
        return step;
    case RaceLookupResult::RaceRefused:
        step.outcome = RaceStepOutcome::RaceRefused;
        return step;
    case RaceLookupResult::RaceNotFound:
        step.outcome = RaceStepOutcome::RaceNotFound;
        return step;
    case RaceLookupResult::Loaded:
        break;
    }
    step.outcome = RaceStepOutcome::Planned;
    step.byFormId = lookup.foundBy == RaceFoundBy::FormId;
    step.foundFormId = lookup.formId;
    // The race as the game knows it: a built-in race by its form ID, whatever
    // the master file calls it; any other by the record in which its name was found.
    step.identity = builtIn != nullptr ? std::optional<ChosenRace>(ChosenRace{builtIn->formId, {}, {}})
                                       : IdentifyCustomRace(step.file, gameName);
    step.description = step.name;
    if (step.identity) {
        step.description += " (" + FormIdText(step.identity->formId) +
                            (builtIn != nullptr ? "" : " of " + step.identity->pluginFileName) + ")";
    }
    return step;
}

// The name the race goes by: a built-in race's English one, else its record's
// name, else its editor ID, else its form ID.
std::string NameOfSaveRace(const SaveRace& saveRace, const RaceRecord& record) {
    if (const BuiltInRace* race = FindBuiltInRace(saveRace.formId)) return race->name;
    if (!record.name.empty()) return FromGameText(record.name);
    if (!record.editorId.empty()) return FromGameText(record.editorId);
    return FormIdText(saveRace.formId);
}

// The race of a save game's player, from the file that defines it.
RaceStep FindSaveOwnRace(const MasterLocation& master, const SaveRaceTold& told) {
    RaceStep step;
    step.saveRace = told.race;
    if (!told.race) {
        step.outcome = RaceStepOutcome::SaveRaceUnknown;
        step.problem = told.whyUnknown;
        return step;
    }
    if (master.path.empty()) {
        step.outcome = RaceStepOutcome::NoMasterFile;
        step.problem = master.problem;
        return step;
    }
    step.saveLookup = LoadSaveRace(*told.race, master.path);
    step.file = step.saveLookup.pluginPath;
    if (step.saveLookup.outcome != SaveRaceOutcome::Loaded) {
        step.outcome = RaceStepOutcome::SaveRaceNotLoaded;
        step.problem = step.saveLookup.problem;
        return step;
    }
    step.outcome = RaceStepOutcome::Planned;
    step.values = step.saveLookup.race.faceValues;
    step.fromSave = true;
    step.byFormId = true;
    step.foundFormId = step.saveLookup.race.formId;
    step.name = NameOfSaveRace(*told.race, step.saveLookup.race);
    step.description = step.name + " (" + FormIdText(told.race->formId) + ")";
    return step;
}

}  // namespace

RaceStep FindRace(const RaceChoice& choice, const MasterLocation& master, const SaveRaceTold& saveRace,
                  const FaceValues& earlierValues) {
    RaceStep step = choice.kind == RaceChoice::Kind::SaveOwn ? FindSaveOwnRace(master, saveRace)
                                                             : FindTypedRace(choice, master, earlierValues);
    step.kind = choice.kind;
    // The byte search writes what it finds into the earlier values, even when
    // the race is not found; any other failure leaves them as they were.
    if (step.outcome != RaceStepOutcome::Planned && !step.byBytes) step.values = earlierValues;
    return step;
}

RaceStep PlanRace(ConversionPlan& plan, const RaceChoice& choice, const MasterLocation& master,
                  const SaveRaceTold& saveRace) {
    RaceStep step = FindRace(choice, master, saveRace, plan.raceValues);
    plan.raceValues = step.values;
    if (step.outcome != RaceStepOutcome::Planned) return step;
    plan.raceName = step.name;
    plan.raceFilePath = step.file;
    plan.raceIdentity = step.identity;
    plan.raceFromSave = step.fromSave;
    return step;
}

}  // namespace kestrova
