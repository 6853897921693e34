#include "core/races/BuiltInRaces.h"

namespace kestrova {

const BuiltInRace* FindBuiltInRace(const std::string& name) {
    for (const BuiltInRace& race : kBuiltInRaces) {
        if (name == race.name) return &race;
    }
    return nullptr;
}

const BuiltInRace* FindBuiltInRace(std::uint32_t formId) {
    for (const BuiltInRace& race : kBuiltInRaces) {
        if (formId == race.formId) return &race;
    }
    return nullptr;
}

}  // namespace kestrova
