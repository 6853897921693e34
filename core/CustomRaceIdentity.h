#pragma once
// Which race a custom race is, as the game knows it: the form ID of the record
// in which the race lookup (core/RaceLookup.h) finds the race's name, and the
// file that defines it. The lookup searches the plugin's bytes for the name;
// this walks the plugin as the game lays it out (core/PluginReader.h) to the
// record that holds those bytes.

#include <optional>
#include <string>

#include "core/RaceMatch.h"

namespace kestrova {

// Searches the plugin for the race's name as LoadRaceFaceValues does (the
// name, a zero byte and "DESC"; raceName in the game's code page), then walks
// its header record, for its masters, and the groups that hold the match, down
// to the record. nullopt when the file does not open, the name is not there,
// the plugin breaks its layout before the record, or the bytes lie in no race
// record ("RACE", stored uncompressed) or reach past its end. Reads the file
// once to the match and once more, seeking past the groups that do not hold
// it. A read error of the file throws FileError.
std::optional<ChosenRace> IdentifyCustomRace(const std::string& pluginPath, const std::string& raceName);

}  // namespace kestrova
