#pragma once
// The question the save file page asks before a face is fitted to a player of
// another race: a face made in FaceGen fits one race's head, and on a player of
// another race it looks wrong in the game.

#include <optional>
#include <string>

#include "core/races/RaceMatch.h"

namespace kestrova {

struct ConversionState;
class GameFolders;

// The question's text when saveRace, the race the save game gives its player,
// is known to be another than state.raceIdentity (MatchRaces); nullopt when
// they are the same race, or either is not known: no identity, or a save game
// whose structure is not readable. The save's race is named as the game's English edition names a
// built-in race; any other by its form ID and the file of the save's plugin
// list that defines it, with the race's name when the record in that file, in
// the game's Data folder, gives one. A read error of a file throws FileError.
std::optional<std::string> RaceQuestion(const ConversionState& state, const std::optional<SaveRace>& saveRace,
                                        GameFolders& folders);

}  // namespace kestrova
