#pragma once
// The save game's own race for its player: its record, with its face values,
// from the file that defines it. A form ID whose top byte is 0 is the game's
// master file's; any other top byte is an index into the save's plugin list,
// and the plugin it names lies beside the master file, in the game's data
// folder. In that plugin's own file the race's form ID has the number of the
// plugin's masters in its top byte (core/plugins/PluginMasters.h).

#include <cstdint>
#include <string>

#include "core/races/RaceMatch.h"
#include "core/races/RaceRecord.h"

namespace kestrova {

enum class SaveRaceOutcome {
    Loaded,
    NoSuchPlugin,   // the save's plugin list is shorter than the form ID's top byte tells
    NotAFileName,   // the list gives the plugin a name that is no file name of the data folder
    FileNotOpened,  // the master file or plugin does not open
    NotFound,       // it holds no race record of that form ID
    Malformed,      // it breaks the plugin layout before the race, or the race lacks a face subrecord
};

struct SaveRaceLookup {
    SaveRaceOutcome outcome = SaveRaceOutcome::NotFound;
    // The file looked in (empty with NoSuchPlugin), and the name the save's
    // plugin list gives it, in UTF-8.
    std::string pluginPath;
    std::string pluginName;
    RaceRecord race;      // when Loaded: its form ID as the file holds it
    std::string problem;  // when Malformed: where and what; when NotAFileName: why
};

// masterPath: the game's master file (Data/Oblivion.esm of the game's folder).
// The save names a plugin by its file name alone: one that holds a folder
// separator (/ or \), "..", a colon (a drive, or a stream on Windows) or a
// control character (below 0x20, and 0x7F) is refused, the data folder not
// looked in (pluginPath empty). The plugin is the data folder's file of that
// name, else the first, in the order of their names, that differs from it in
// ASCII letter case alone, as Windows finds it. A read error of a file throws
// FileError.
SaveRaceLookup LoadSaveRace(const SaveRace& race, const std::string& masterPath);

}  // namespace kestrova
