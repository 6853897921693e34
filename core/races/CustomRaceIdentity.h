#pragma once
// Which race a custom race is, as the game knows it: the form ID of the record
// from which the race lookup (LoadNamedRace, core/races/RaceLookup.h) takes the
// race's values, and the file that defines it.

#include <optional>
#include <string>

#include "core/races/RaceMatch.h"

namespace kestrova {

// The first race record named raceName (in the game's code page) as
// FindRaceRecordByName finds it, and the masters of the plugin's header record.
// When the plugin's records cannot be read, as LoadNamedRace's byte search
// does: the record whose data holds the byte search's match (the name, a zero
// byte and "DESC"), walking the groups that hold it. nullopt when the file
// does not open, the race is not found or refused, the header is not
// readable, or the byte search's match lies in no race record ("RACE", stored
// uncompressed) or reaches past its end. A read error of the file throws
// FileError.
std::optional<ChosenRace> IdentifyCustomRace(const std::string& pluginPath, const std::string& raceName);

}  // namespace kestrova
