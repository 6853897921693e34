#pragma once
// What a save game tells about its player, as the converter shows it: in the
// report of a conversion and for --info, as text and as JSON. The header's
// texts are in the game's code page and shown in UTF-8 (FromGameText).

#include <cstdint>
#include <optional>
#include <string>

#include "cli/Json.h"
#include "core/races/RaceMatch.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

// "Kheros, level 16, in Bruma Fighters Guild".
std::string PlayerText(const SaveGameHeader& header);

// The milliseconds played as hours, minutes and seconds: "50:18:58".
std::string PlayTimeText(std::uint32_t milliseconds);

// The time as stored, the player's local time: "2010-03-14 20:15:33", with
// "T" for the blank in JSON's form.
std::string SaveTimeText(const SaveGameTime& time, char between = ' ');

// The English name of the built-in race of that form ID; null when it is none.
const char* BuiltInRaceNameOf(std::uint32_t formId);

// "Argonian (0x00023FE9)" for a built-in race; "0x02000D62 of Kestrova.esp"
// for any other, naming the plugin that defines it.
std::string SaveRaceText(const SaveRace& race);

// {"formId": "0x00023FE9", "name": "Argonian" or null, "plugin": the file
// that defines it or null}.
JsonValue SaveRaceJson(const SaveRace& race);

}  // namespace kestrova
