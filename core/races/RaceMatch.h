#pragma once
// Whether the race a face is being fitted to is the race of the save game's
// player. A face made in FaceGen fits one race's head; on a player of another
// race it looks wrong in the game. Both front ends ask before going on when the
// two races are known to differ, and go on unasked whenever either is not known.
//
// The game tells forms apart by form IDs. In a save game, a form ID's top byte
// is an index into the save's plugin list, the load order: 0 is the game's
// master file. In a plugin's own file, the top byte is an index into the
// plugin's list of masters, or the number of its masters for the forms it
// defines itself (core/plugins/PluginMasters.h). The same race therefore has the same
// low 24 bits everywhere, and is told apart by the file that defines it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

struct SaveGameReading;

// File names compared as Windows compares them: ASCII letters in any case,
// every other byte as it is.
bool SameFileName(const std::string& a, const std::string& b);

// The race of a save game's player.
struct SaveRace {
    std::uint32_t formId = 0;          // as the save game holds it
    std::vector<std::string> plugins;  // the save's plugin list, in UTF-8
};

// The race the save game gives its player; nullopt when its structure is not
// readable, or it holds no race after the player's face block.
std::optional<SaveRace> SaveRaceOf(const SaveGameReading& reading);

// Why SaveRaceOf gives nullopt, in a sentence's words ("the structure is not
// readable: ..."); empty when it gives a race.
std::string WhySaveRaceIsUnknown(const SaveGameReading& reading);

// The file of the save's plugin list that defines the race (in UTF-8);
// nullopt when the list is shorter than the form ID's top byte tells.
std::optional<std::string> DefiningPlugin(const SaveRace& race);

// The race the face is being fitted to, as the file that holds its record has it.
struct ChosenRace {
    std::uint32_t formId = 0;
    // Empty for a built-in race of the game's master file, which every save
    // holds under its form ID as it is. Otherwise the file name of the plugin
    // whose record holds the race (the name typed or found, in UTF-8) and that
    // plugin's masters, in UTF-8, in its header's order.
    std::string pluginFileName;
    std::vector<std::string> pluginMasters;
};

enum class RaceMatch {
    Same,
    Different,
    Unknown,  // either race is not known, or the save's plugin list does not hold the file of either race
};

// Built-in: the same when the form IDs are. Custom: the chosen race is named
// as the save game would name it, by the place in the save's plugin list of the
// file that defines it (its plugin, or the master its form ID's top byte
// names), and the same when that gives the save's form ID. Unknown when the
// save's list does not hold that file: the plugin chosen may be a copy of one
// that the game loads under another name.
// File names are compared as Windows compares them, ASCII letters in any case.
RaceMatch MatchRaces(const std::optional<SaveRace>& saveRace, const std::optional<ChosenRace>& chosenRace);

}  // namespace kestrova
