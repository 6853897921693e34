#include "core/races/CustomRaceIdentity.h"

#include <cstdint>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "core/plugins/PluginMasters.h"
#include "core/plugins/PluginReader.h"
#include "core/races/RaceRecord.h"
#include "core/search/PatternSearch.h"

namespace kestrova {

namespace {

struct Span {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;  // one past the last byte
};

// Where the byte search (LoadRaceFaceValues) finds the name: its pattern's bytes in the file.
std::optional<Span> FindRaceName(CMyFile& file, const std::string& raceName) {
    std::vector<std::uint8_t> pattern(raceName.begin(), raceName.end());
    pattern.push_back(0);
    pattern.insert(pattern.end(), {'D', 'E', 'S', 'C'});
    if (pattern.size() > 0xFFFF) return std::nullopt;
    const std::int64_t after = FindInFile(file, pattern.data(), static_cast<std::uint16_t>(pattern.size()));
    // The search begins with a window of zero bytes: a match of a pattern that
    // begins with a zero can start before the file does.
    if (after == kPatternNotFound || after < static_cast<std::int64_t>(pattern.size())) return std::nullopt;
    return Span{static_cast<std::uint64_t>(after) - pattern.size(), static_cast<std::uint64_t>(after)};
}

// The record whose data holds the span, walking into the groups that hold it
// and passing the others; nullopt when the span lies in no record's data.
std::optional<PluginEntry> RecordHolding(PluginReader& reader, const Span& span) {
    std::uint64_t end = reader.Length();
    while (const std::optional<PluginEntry> entry = reader.NextEntry(end)) {
        if (entry->End() <= span.begin) {
            reader.Skip(*entry);
            continue;
        }
        if (!entry->isGroup) {
            const bool inData = entry->offset + kRecordHeaderSize <= span.begin && span.end <= entry->End();
            return inData ? entry : std::nullopt;
        }
        if (entry->offset + kGroupHeaderSize > span.begin) return std::nullopt;  // in the group's header
        end = entry->End();                                                      // the group's contents come next
    }
    return std::nullopt;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = FindLastFolderSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::optional<ChosenRace> IdentifyCustomRace(const std::string& pluginPath, const std::string& raceName) {
    const RaceRecordLookup byName = FindRaceRecordByName(pluginPath, raceName);
    const bool byBytes = byName.outcome == RaceRecordOutcome::Unreadable;
    if (byName.outcome != RaceRecordOutcome::Found && !byBytes) return std::nullopt;

    CMyFile file;
    if (!file.Open(pluginPath, CMyFile::Mode::Read)) return std::nullopt;
    // The byte search's match, found before the walk, which starts the file again.
    std::optional<Span> name;
    if (byBytes && !(name = FindRaceName(file, raceName))) return std::nullopt;
    PluginReader reader(file);
    const PluginMastersReading masters = ReadPluginMasters(reader);
    if (!masters.masters) return std::nullopt;
    ChosenRace race;
    race.formId = byName.race.formId;
    if (byBytes) {
        const std::optional<PluginEntry> record = RecordHolding(reader, *name);
        if (!record || record->record.type != "RACE" || record->record.IsCompressed()) return std::nullopt;
        race.formId = record->record.formId;
    }
    race.pluginFileName = FileNameOf(pluginPath);
    for (const std::string& master : *masters.masters) race.pluginMasters.push_back(FromGameText(master));
    return race;
}

}  // namespace kestrova
