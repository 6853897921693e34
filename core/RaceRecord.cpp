#include "core/RaceRecord.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/FormId.h"
#include "core/MyFile.h"
#include "core/PluginReader.h"
#include "core/SubrecordWalker.h"

namespace kestrova {

namespace {

const char kRaceType[] = "RACE";

struct FaceSubrecord {
    const char* tag;
    std::size_t size;
    std::size_t firstValue;
};

constexpr FaceSubrecord kFaceSubrecords[] = {{"FGGS", 200, 0}, {"FGGA", 120, 50}, {"FGTS", 200, 80}};

// A zero-terminated text's characters; all of the data when it holds no zero.
std::string ZeroTerminated(const SubrecordView& subrecord) {
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(subrecord.data, 0, subrecord.size));
    return std::string(reinterpret_cast<const char*>(subrecord.data),
                       end ? static_cast<std::size_t>(end - subrecord.data) : subrecord.size);
}

RaceRecordLookup Malformed(std::string problem) {
    RaceRecordLookup lookup;
    lookup.outcome = RaceRecordOutcome::Malformed;
    lookup.problem = std::move(problem);
    return lookup;
}

// The race from its record's data: the first of each subrecord counts.
RaceRecordLookup ReadRace(std::uint32_t formId, const std::vector<std::uint8_t>& data) {
    RaceRecordLookup lookup;
    lookup.race.formId = formId;
    bool editorId = false, name = false;
    bool face[3] = {false, false, false};
    SubrecordWalker walker(data);
    while (const std::optional<SubrecordView> subrecord = walker.Next()) {
        if (subrecord->tag == "EDID" && !editorId) {
            lookup.race.editorId = ZeroTerminated(*subrecord);
            editorId = true;
        } else if (subrecord->tag == "FULL" && !name) {
            lookup.race.name = ZeroTerminated(*subrecord);
            name = true;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const FaceSubrecord& wanted = kFaceSubrecords[i];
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
    if (walker.Failed()) return Malformed("the race record " + FormIdText(formId) + ", " + walker.Problem());
    for (std::size_t i = 0; i < 3; ++i) {
        if (!face[i]) {
            return Malformed("the race record " + FormIdText(formId) + " has no " + kFaceSubrecords[i].tag +
                             " subrecord");
        }
    }
    lookup.outcome = RaceRecordOutcome::Found;
    return lookup;
}

// Inside the races' group: the first race record of the form ID, else nullopt.
std::optional<RaceRecordLookup> FindInRaceGroup(PluginReader& reader, const PluginEntry& group, std::uint32_t formId) {
    while (const std::optional<PluginEntry> entry = reader.NextEntry(group.End())) {
        if (entry->isGroup || entry->record.type != kRaceType || entry->record.formId != formId) {
            reader.Skip(*entry);
            continue;
        }
        const std::optional<std::vector<std::uint8_t>> data = reader.ReadRecordData(*entry);
        if (!data) break;
        return ReadRace(formId, *data);
    }
    return std::nullopt;
}

}  // namespace

RaceRecordLookup FindRaceRecord(const std::string& pluginPath, std::uint32_t formId) {
    static_assert(sizeof(float) == 4, "IEEE-754 single precision expected");
    CMyFile file;
    if (!file.Open(pluginPath, CMyFile::Mode::Read)) {
        RaceRecordLookup lookup;
        lookup.outcome = RaceRecordOutcome::FileNotOpened;
        return lookup;
    }
    PluginReader reader(file);
    if (reader.SkipHeaderRecord()) {
        while (const std::optional<PluginEntry> entry = reader.NextEntry(reader.Length())) {
            const bool races =
                entry->isGroup && entry->group.groupType == kTopGroupType && entry->group.label == kRaceType;
            if (!races) {
                reader.Skip(*entry);
                continue;
            }
            if (std::optional<RaceRecordLookup> found = FindInRaceGroup(reader, *entry, formId)) {
                file.Close();
                return *found;
            }
        }
    }
    file.Close();
    if (reader.Failed()) return Malformed(reader.Problem());
    return RaceRecordLookup{};
}

}  // namespace kestrova
