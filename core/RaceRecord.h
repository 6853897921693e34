#pragma once
// A race's record in a plugin, found by its form ID in the plugin's top group of
// races ("RACE") by walking the plugin as the game lays it out. Unlike the
// lookup by name (core/RaceLookup.h) it finds a race whatever the plugin calls
// it: the game's translated editions name the races in their own language, and
// keep their form IDs.

#include <cstdint>
#include <string>

#include "core/FaceTypes.h"

namespace kestrova {

struct RaceRecord {
    std::uint32_t formId = 0;
    std::string editorId;     // EDID, up to its zero byte
    std::string name;         // FULL, up to its zero byte, in the game's code page; empty when the record has none
    FaceValues faceValues{};  // FGGS (values 0 to 49), FGGA (50 to 79), FGTS (80 to 129)
};

enum class RaceRecordOutcome {
    Found,
    FileNotOpened,
    NotFound,   // no race record of that form ID
    Malformed,  // the plugin breaks its layout before the race is found, or the race lacks a face subrecord
};

struct RaceRecordLookup {
    RaceRecordOutcome outcome = RaceRecordOutcome::NotFound;
    RaceRecord race;      // when Found
    std::string problem;  // when Malformed: where and what, in a sentence's words
};

// Opens the plugin for reading, without sharing, and walks its top groups,
// seeking past all but the races'; inside that group it reads only the first
// record of the form ID, which must hold FGGS of 200 bytes, FGGA of 120 and
// FGTS of 200. Reads at most one chunk of 32 KiB and that one record. A read
// error of the file throws FileError.
RaceRecordLookup FindRaceRecord(const std::string& pluginPath, std::uint32_t formId);

}  // namespace kestrova
