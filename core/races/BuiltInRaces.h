#pragma once
// The eleven races of the game's master file, in the order the race list shows
// them, with the form IDs by which every edition of the master file holds them
// (its translated editions name them in their own language).

#include <cstdint>
#include <string>

namespace kestrova {

struct BuiltInRace {
    const char* name;  // as the English edition names it
    std::uint32_t formId;
};

inline constexpr BuiltInRace kBuiltInRaces[] = {
    {"Argonian", 0x00023FE9}, {"Breton", 0x000224FC},   {"Dark Elf", 0x000191C1}, {"Dremora", 0x00038010},
    {"High Elf", 0x00019204}, {"Imperial", 0x00000907}, {"Khajiit", 0x000223C7},  {"Nord", 0x000224FD},
    {"Orc", 0x000191C0},      {"Redguard", 0x00000D43}, {"Wood Elf", 0x000223C8},
};

// The built-in race of exactly that name (letter case counts), or null.
const BuiltInRace* FindBuiltInRace(const std::string& name);
// The built-in race of that form ID, as a save game or the master file holds it, or null.
const BuiltInRace* FindBuiltInRace(std::uint32_t formId);

}  // namespace kestrova
