/*
 * Looks up one race in a plugin file, by form ID or by name, and gives its names and its 130 face
 * values. Both lookups hand a visitor to one shared walk, which goes through the top groups and
 * calls it for the records of the races' group until it answers. The visitor decides whether a
 * record is the one sought and parses it from its data in memory. The lookups differ in what they
 * make of a walk that breaks off: by form ID any break is Malformed, by name the place of the
 * break picks the outcome.
 */
#include "core/races/RaceRecord.h"

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "core/files/MyFile.h"
#include "core/plugins/FormId.h"
#include "core/plugins/PluginReader.h"
#include "core/plugins/SubrecordWalker.h"

namespace kestrova {

namespace {

const char kRaceType[] = "RACE";

// size is in bytes, while firstValue counts floats.
struct FaceSubrecord {
    const char* tag;
    std::size_t size;
    std::size_t firstValue;
};

// At four bytes a float, FGGS fills 200 / 4 = 50 values from 0, FGGA 120 / 4 = 30 from 50, and
// FGTS 50 from 80, ending before 130. ReadRace checks only a subrecord's size before it copies, so
// these ranges must stay inside faceValues and apart from each other.
constexpr FaceSubrecord kFaceSubrecords[] = {{"FGGS", 200, 0}, {"FGGA", 120, 50}, {"FGTS", 200, 80}};

// A zero-terminated text's characters; all of the data when it holds no zero.
std::string ZeroTerminated(const SubrecordView& subrecord) {
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(subrecord.data, 0, subrecord.size));
    return std::string(reinterpret_cast<const char*>(subrecord.data),
                       end ? static_cast<std::size_t>(end - subrecord.data) : subrecord.size);
}

// The race stays at its defaults, so a failed lookup carries no half-read names or face values.
RaceRecordLookup Outcome(RaceRecordOutcome outcome, std::string problem = {}) {
    RaceRecordLookup lookup;
    lookup.outcome = outcome;
    lookup.problem = std::move(problem);
    return lookup;
}

RaceRecordLookup Malformed(std::string problem) { return Outcome(RaceRecordOutcome::Malformed, std::move(problem)); }

// The names a race record gives, the first EDID and FULL; problem is set when
// its subrecords break the layout.
struct RaceNames {
    std::optional<std::string> editorId;
    std::optional<std::string> name;
    std::string problem;
};

RaceNames ReadRaceNames(const std::vector<std::uint8_t>& data) {
    RaceNames names;
    SubrecordWalker walker(data);
    while (const std::optional<SubrecordView> subrecord = walker.Next()) {
        if (subrecord->tag == "EDID" && !names.editorId) names.editorId = ZeroTerminated(*subrecord);
        if (subrecord->tag == "FULL" && !names.name) names.name = ZeroTerminated(*subrecord);
    }
    // Next gives nullopt at the end of the data and at a break alike; only Failed tells them
    // apart. Names read before a break stay set, so problem has to be looked at first.
    if (walker.Failed()) names.problem = walker.Problem();
    return names;
}

// The race from its record's data: the first of each subrecord counts.
RaceRecordLookup ReadRace(std::uint32_t formId, const std::vector<std::uint8_t>& data) {
    const RaceNames names = ReadRaceNames(data);
    if (!names.problem.empty()) return Malformed("the race record " + FormIdText(formId) + ", " + names.problem);
    RaceRecordLookup lookup;
    lookup.race.formId = formId;
    lookup.race.editorId = names.editorId.value_or("");
    lookup.race.name = names.name.value_or("");
    bool face[3] = {false, false, false};
    // ReadRaceNames has already walked the same data to its end without a break, so this second
    // walk does not ask Failed again.
    SubrecordWalker walker(data);
    while (const std::optional<SubrecordView> subrecord = walker.Next()) {
        for (std::size_t i = 0; i < 3; ++i) {
            const FaceSubrecord& wanted = kFaceSubrecords[i];
            // A repeat is passed over before its size is looked at: a second FGGS of 10 bytes does
            // no harm, while a first one of 10 bytes fails the record even if a good one follows.
            if (subrecord->tag != wanted.tag || face[i]) continue;
            if (subrecord->size != wanted.size) {
                return Malformed("the race record " + FormIdText(formId) + " has its " + wanted.tag + " subrecord of " +
                                 std::to_string(subrecord->size) + " bytes, not " + std::to_string(wanted.size));
            }
            // The file holds little-endian floats, as the program's face values are.
            std::memcpy(lookup.race.faceValues.data() + wanted.firstValue, subrecord->data, wanted.size);
            face[i] = true;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (!face[i]) {
            return Malformed("the race record " + FormIdText(formId) + " has no " + kFaceSubrecords[i].tag +
                             " subrecord");
        }
    }
    lookup.outcome = RaceRecordOutcome::Found;
    return lookup;
}

bool IsRaceGroup(const PluginEntry& entry) {
    return entry.isGroup && entry.group.groupType == kTopGroupType && entry.group.label == kRaceType;
}

// What a walk does with a race record of the races' group whose header
// NextEntry has just given: its answer, or nullopt (the record passed) to go on.
using RaceVisit = std::function<std::optional<RaceRecordLookup>(PluginReader&, const PluginEntry&)>;

enum class WalkStop { End, NotAPlugin, OutsideRaces, InRaces };

struct RaceWalk {
    // To be looked at before stop, which is still End when a visitor has answered.
    std::optional<RaceRecordLookup> answer;
    WalkStop stop = WalkStop::End;
    std::string problem;  // when the layout breaks
};

// The top groups, seeking past all but the races'; inside those, each race
// record is visited until one answers.
RaceWalk WalkRaceRecords(CMyFile& file, const RaceVisit& visit) {
    PluginReader reader(file);
    RaceWalk walk;
    // The problem is copied into the walk because the reader does not outlive this function.
    const auto stop = [&](WalkStop where) {
        walk.stop = where;
        walk.problem = reader.Problem();
        return walk;
    };
    if (!reader.SkipHeaderRecord()) return stop(WalkStop::NotAPlugin);
    while (const std::optional<PluginEntry> entry = reader.NextEntry(reader.Length())) {
        if (!IsRaceGroup(*entry)) {
            reader.Skip(*entry);
            continue;
        }
        while (const std::optional<PluginEntry> inner = reader.NextEntry(entry->End())) {
            if (inner->isGroup || inner->record.type != kRaceType) {
                reader.Skip(*inner);
                continue;
            }
            // A visitor that passes a record must leave the reader behind it, by Skip or by
            // reading its data, since the loop asks for the next header straight away.
            if (std::optional<RaceRecordLookup> answer = visit(reader, *inner)) {
                walk.answer = std::move(answer);
                return walk;
            }
        }
        // Without a break the group is simply used up, and the outer loop goes on, so a second
        // races' group would be walked too.
        if (reader.Failed()) return stop(WalkStop::InRaces);
    }
    if (!reader.Failed()) return walk;
    // A races' group that claims more than the file holds breaks the races.
    const std::optional<PluginEntry>& broken = reader.BrokenEntry();
    return stop(broken && IsRaceGroup(*broken) ? WalkStop::InRaces : WalkStop::OutsideRaces);
}

}  // namespace

RaceRecordLookup FindRaceRecord(const std::string& pluginPath, std::uint32_t formId) {
    static_assert(sizeof(float) == 4, "IEEE-754 single precision expected");
    CMyFile file;
    if (!file.Open(pluginPath, CMyFile::Mode::Read)) return Outcome(RaceRecordOutcome::FileNotOpened);
    const RaceWalk walk =
        WalkRaceRecords(file, [&](PluginReader& reader, const PluginEntry& entry) -> std::optional<RaceRecordLookup> {
            // The header alone rules a record out, so the data of other races is skipped unread.
            if (entry.record.formId != formId) {
                reader.Skip(entry);
                return std::nullopt;
            }
            const std::optional<std::vector<std::uint8_t>> data = reader.ReadRecordData(entry);
            // A record of the right form ID ends the search even when its data cannot be had; a
            // later one of the same ID is not tried.
            if (!data) return Malformed(reader.Problem());
            return ReadRace(formId, *data);
        });
    file.Close();
    if (walk.answer) return *walk.answer;
    // A missing header record counts as Malformed here too. A walk that reached the end falls
    // through to the default outcome, NotFound.
    if (walk.stop != WalkStop::End) return Malformed(walk.problem);
    return RaceRecordLookup{};
}

RaceRecordLookup FindRaceRecordByName(const std::string& pluginPath, const std::string& raceName) {
    CMyFile file;
    if (!file.Open(pluginPath, CMyFile::Mode::Read)) return Outcome(RaceRecordOutcome::FileNotOpened);
    const RaceWalk walk =
        WalkRaceRecords(file, [&](PluginReader& reader, const PluginEntry& entry) -> std::optional<RaceRecordLookup> {
            const std::uint32_t formId = entry.record.formId;
            // The name lies in the data, so each race up to the match has to be read. That also
            // takes the reader past the record, which is why nothing is skipped here.
            const std::optional<std::vector<std::uint8_t>> data = reader.ReadRecordData(entry);
            if (!data) return Malformed(reader.Problem());
            // A FULL that is present but empty still counts as the name: with an empty FULL and
            // the EDID "Nord", a search for "Nord" passes the race over.
            const RaceNames names = ReadRaceNames(*data);
            if (!names.problem.empty())
                return Malformed("the race record " + FormIdText(formId) + ", " + names.problem);
            // The name a race goes by: its FULL, else its EDID.
            if (names.name.value_or(names.editorId.value_or("")) != raceName) return std::nullopt;
            // The first race of the name settles the lookup: if it lacks a face subrecord the
            // answer is Malformed, and no later namesake is tried.
            return ReadRace(formId, *data);
        });
    file.Close();
    if (walk.answer) return *walk.answer;
    switch (walk.stop) {
    case WalkStop::End:
        break;
    case WalkStop::NotAPlugin:
        return Outcome(RaceRecordOutcome::NotAPlugin, walk.problem);
    case WalkStop::OutsideRaces:
        return Outcome(RaceRecordOutcome::Unreadable, walk.problem);
    case WalkStop::InRaces:
        return Malformed(walk.problem);
    }
    return RaceRecordLookup{};
}

}  // namespace kestrova
