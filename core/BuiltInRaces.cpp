#include "core/BuiltInRaces.h"

namespace kestrova {

const BuiltInRace* FindBuiltInRace(const std::string& name) {
    for (const BuiltInRace& race : kBuiltInRaces) {
        if (name == race.name) return &race;
    }
    return nullptr;
}

}  // namespace kestrova
