#include "core/SaveRaceLookup.h"

#include "core/FileSystem.h"
#include "core/FormId.h"
#include "core/MyFile.h"
#include "core/PluginMasters.h"
#include "core/PluginReader.h"

namespace kestrova {

namespace {

// The data folder, as the master file's path spells it, separator included.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = FindLastFolderSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

void TakeRecord(SaveRaceLookup& lookup, std::uint32_t formIdInFile) {
    const RaceRecordLookup record = FindRaceRecord(lookup.pluginPath, formIdInFile);
    switch (record.outcome) {
    case RaceRecordOutcome::Found:
        lookup.outcome = SaveRaceOutcome::Loaded;
        lookup.race = record.race;
        break;
    case RaceRecordOutcome::FileNotOpened:
        lookup.outcome = SaveRaceOutcome::FileNotOpened;
        break;
    case RaceRecordOutcome::NotFound:
        lookup.outcome = SaveRaceOutcome::NotFound;
        break;
    case RaceRecordOutcome::Malformed:
        lookup.outcome = SaveRaceOutcome::Malformed;
        lookup.problem = record.problem;
        break;
    }
}

}  // namespace

SaveRaceLookup LoadSaveRace(const SaveRace& race, const std::string& masterPath) {
    SaveRaceLookup lookup;
    const std::size_t index = FormIdFileIndex(race.formId);
    if (index < race.plugins.size()) lookup.pluginName = race.plugins[index];
    if (index == 0) {
        lookup.pluginPath = masterPath;
        TakeRecord(lookup, race.formId);
        return lookup;
    }
    if (index >= race.plugins.size()) {
        lookup.outcome = SaveRaceOutcome::NoSuchPlugin;
        return lookup;
    }
    lookup.pluginPath = FolderOf(masterPath) + lookup.pluginName;

    // The plugin's own forms have the number of its masters in the top byte.
    std::size_t masterCount = 0;
    {
        CMyFile plugin;
        if (!plugin.Open(lookup.pluginPath, CMyFile::Mode::Read)) {
            lookup.outcome = SaveRaceOutcome::FileNotOpened;
            return lookup;
        }
        PluginReader reader(plugin);
        const PluginMastersReading masters = ReadPluginMasters(reader);
        if (!masters.masters) {
            lookup.outcome = SaveRaceOutcome::Malformed;
            lookup.problem = masters.problem;
            return lookup;
        }
        masterCount = masters.masters->size();
    }
    TakeRecord(lookup, static_cast<std::uint32_t>(masterCount) << 24 | FormIdInFile(race.formId));
    return lookup;
}

}  // namespace kestrova
