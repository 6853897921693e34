#pragma once
// A race's record in a plugin, found in the plugin's top group of races
// ("RACE") by walking the plugin as the game lays it out: by its form ID, which
// finds a race whatever the plugin calls it (the game's translated editions
// name the races in their own language, and keep their form IDs), or by the
// name the plugin gives it.

#include <cstdint>
#include <string>

#include "core/facegen/FaceTypes.h"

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
    NotFound,   // no race record of that form ID, or name
    Malformed,  // the plugin breaks its layout before the race is found, or the race lacks a face subrecord
    // By name only: the file does not begin with a header record "TES4" that fits in it.
    NotAPlugin,
    // By name only: the layout breaks outside the races' group before the race
    // is found, so that the plugin's records cannot be read.
    Unreadable,
};

struct RaceRecordLookup {
    RaceRecordOutcome outcome = RaceRecordOutcome::NotFound;
    RaceRecord race;      // when Found
    std::string problem;  // when Malformed, NotAPlugin or Unreadable: where and what, in a sentence's words
};

// Opens the plugin for reading, without sharing, and walks its top groups,
// seeking past all but the races'; inside that group it reads only the first
// record of the form ID, which must hold FGGS of 200 bytes, FGGA of 120 and
// FGTS of 200. Reads at most one chunk of 32 KiB and that one record. A read
// error of the file throws FileError.
RaceRecordLookup FindRaceRecord(const std::string& pluginPath, std::uint32_t formId);

// The same walk, for the first race record whose name is raceName exactly (in
// the game's code page): its FULL, or its EDID when it has no FULL. Every race
// record before it is read for its name; one whose data cannot be had, or
// whose subrecords break the layout, might be the one named and so makes the
// lookup Malformed, as does a break inside the races' group (the group's own
// size included). The named record must hold its face subrecords as
// FindRaceRecord requires. NotAPlugin when the file does not begin with a
// header record that fits in it; Unreadable when the layout breaks outside the
// races' group before the record is found. Reads at most one chunk and one
// record at a time. A read error of the file throws FileError.
RaceRecordLookup FindRaceRecordByName(const std::string& pluginPath, const std::string& raceName);

}  // namespace kestrova
