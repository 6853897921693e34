#include "core/races/SaveRaceLookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/plugins/FormId.h"
#include "core/plugins/PluginMasters.h"
#include "core/plugins/PluginReader.h"

namespace kestrova {

namespace {

// The data folder, as the master file's path spells it, separator included.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = FindLastFolderSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Why the name is no file name of the data folder; empty when it is one.
std::string WhyNotAFileName(const std::string& name) {
    if (name.empty()) return "it is empty";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "it holds a control character";
    }
    if (name.find_first_of("/\\") != std::string::npos) return "it holds a folder separator";
    if (name.find("..") != std::string::npos) return "it holds \"..\"";
    if (name.find(':') != std::string::npos) return "it holds a colon, which names a drive or a stream";
    return {};
}

// The data folder's file of that name, else of that name in other letter case,
// as the folder spells it: a file system that finds names in any case, as
// Windows' do, would open the save's spelling too, and not tell the file's own.
std::string PathInFolder(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> others;
    for (fs::directory_iterator entry(fs::u8path(folder.empty() ? "." : folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string other = entry->path().filename().u8string();
        if (other == name) return folder + name;
        if (SameFileName(other, name)) others.push_back(other);
    }
    if (others.empty()) return folder + name;
    return folder + *std::min_element(others.begin(), others.end());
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
    lookup.problem = WhyNotAFileName(lookup.pluginName);
    if (!lookup.problem.empty()) {
        lookup.outcome = SaveRaceOutcome::NotAFileName;
        return lookup;
    }
    lookup.pluginPath = PathInFolder(FolderOf(masterPath), lookup.pluginName);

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
