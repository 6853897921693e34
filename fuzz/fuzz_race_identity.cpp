// Any input read as the plugin of a custom race: the race found by its name
// (IdentifyCustomRace) must be the race record that the walk by name finds,
// with the masters of the header record as a model of the layout, walked in
// memory, finds them; when the plugin's records cannot be read, the record
// that holds the byte search's first match, as the model finds it. The same input as the plugin that the save's load
// order names (LoadSaveRace) must be looked in under its own form ID, the number of its masters in the top byte, as
// FindRaceRecord looks. The files are not changed.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/files/GameText.h"
#include "core/plugins/PluginFormat.h"
#include "core/races/CustomRaceIdentity.h"
#include "core/races/RaceRecord.h"
#include "core/races/SaveRaceLookup.h"
#include "fuzz/FuzzSupport.h"

namespace kestrova {

namespace {

const char kPluginName[] = "Kestrova Races.esp";
const std::vector<std::string> kRaceNames = {"Kestrova Highlander", ""};
const std::vector<std::string> kLoadOrder = {"Oblivion.esm", "Big City.esm", kPluginName};
constexpr std::uint32_t kSaveRaceFormId = 0x02000D63;

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string Tag(const Bytes& bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at), 4);
}

// The header record's subrecords: as stored, or through zlib into exactly the declared size.
std::optional<Bytes> HeaderData(const Bytes& file) {
    const std::uint32_t size = U32(file, 4);
    if (size > kMaxRecordDataSize) return std::nullopt;
    const Bytes stored(file.begin() + 20, file.begin() + 20 + static_cast<std::ptrdiff_t>(size));
    if (!(U32(file, 8) & kCompressedRecordFlag)) return stored;
    if (stored.size() < 4 || U32(stored, 0) > kMaxRecordDataSize) return std::nullopt;
    Bytes data(U32(stored, 0));
    uLongf length = static_cast<uLongf>(data.size());
    if (uncompress(data.data(), &length, stored.data() + 4, static_cast<uLong>(stored.size() - 4)) != Z_OK ||
        length != data.size()) {
        return std::nullopt;
    }
    return data;
}

// The masters of the header record at the start of the file; nullopt when it breaks the layout.
std::optional<std::vector<std::string>> ModelMasters(const Bytes& file) {
    if (file.size() < 20 || Tag(file, 0) != "TES4" || 20 + std::uint64_t{U32(file, 4)} > file.size()) {
        return std::nullopt;
    }
    const std::optional<Bytes> data = HeaderData(file);
    if (!data) return std::nullopt;
    std::vector<std::string> masters;
    std::optional<std::uint32_t> longSize;
    for (std::size_t at = 0; at < data->size();) {
        if (data->size() - at < 6) return std::nullopt;
        const std::string tag = Tag(*data, at);
        const std::size_t size = longSize ? *longSize : ((*data)[at + 4] | (*data)[at + 5] << 8);
        if (size > data->size() - at - 6) return std::nullopt;
        const std::size_t body = at + 6;
        at = body + size;
        if (tag == "XXXX") {
            if (longSize || size != 4) return std::nullopt;
            longSize = U32(*data, body);
            if (at == data->size()) return std::nullopt;
            continue;
        }
        longSize.reset();
        if (tag != "MAST") continue;
        if (masters.size() == 255) return std::nullopt;
        std::string name(reinterpret_cast<const char*>(data->data() + body), size);
        masters.push_back(name.substr(0, name.find('\0')));
    }
    return masters;
}

// The race's form ID: the record whose data holds the name's first match,
// walking into the groups that hold it.
std::optional<std::uint32_t> ModelRaceFormId(const Bytes& file, const std::string& raceName) {
    Bytes pattern(raceName.begin(), raceName.end());
    pattern.push_back(0);
    AppendText(pattern, "DESC");
    const std::int64_t after = ModelFind(file, 0, pattern);
    if (after < static_cast<std::int64_t>(pattern.size())) return std::nullopt;
    const std::uint64_t begin = static_cast<std::uint64_t>(after) - pattern.size();
    const std::uint64_t end = static_cast<std::uint64_t>(after);

    std::uint64_t at = 20 + std::uint64_t{U32(file, 4)};
    std::uint64_t limit = file.size();
    while (at < limit) {
        if (limit - at < 20) return std::nullopt;
        const bool group = Tag(file, at) == "GRUP";
        const std::uint32_t size = U32(file, at + 4);
        if (group && size < 20) return std::nullopt;
        const std::uint64_t entryEnd = at + (group ? std::uint64_t{size} : 20 + std::uint64_t{size});
        if (entryEnd > limit) return std::nullopt;
        if (entryEnd <= begin) {
            at = entryEnd;
            continue;
        }
        if (!group) {
            const bool inData = at + 20 <= begin && end <= entryEnd;
            const bool race = Tag(file, at) == "RACE" && !(U32(file, at + 8) & kCompressedRecordFlag);
            if (!inData || !race) return std::nullopt;
            return U32(file, at + 12);
        }
        if (at + 20 > begin) return std::nullopt;
        limit = entryEnd;
        at += 20;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string masterPath = folder.Path("Oblivion.esm");
    const std::string pluginPath = folder.Path(kPluginName);
    WriteFileBytes(pluginPath, file);

    const std::optional<std::vector<std::string>> masters = ModelMasters(file);
    for (const std::string& name : kRaceNames) {
        const std::optional<ChosenRace> race = IdentifyCustomRace(pluginPath, name);
        // The walk by name is checked against a model by fuzz_plugin_reader.
        const RaceRecordLookup byName = FindRaceRecordByName(pluginPath, name);
        std::optional<std::uint32_t> formId;
        if (masters && byName.outcome == RaceRecordOutcome::Found) formId = byName.race.formId;
        if (masters && byName.outcome == RaceRecordOutcome::Unreadable) formId = ModelRaceFormId(file, name);
        FUZZ_CHECK(race.has_value() == formId.has_value());
        if (!race) continue;
        FUZZ_CHECK(race->formId == *formId);
        FUZZ_CHECK(race->pluginFileName == kPluginName);
        FUZZ_CHECK(race->pluginMasters.size() == masters->size());
        for (std::size_t i = 0; i < masters->size(); ++i) {
            FUZZ_CHECK(race->pluginMasters[i] == FromGameText((*masters)[i]));
        }
    }

    const SaveRaceLookup lookup = LoadSaveRace(SaveRace{kSaveRaceFormId, kLoadOrder}, masterPath);
    FUZZ_CHECK(lookup.pluginPath == pluginPath);
    FUZZ_CHECK(lookup.pluginName == kPluginName);
    if (!masters) {
        FUZZ_CHECK(lookup.outcome == SaveRaceOutcome::Malformed && !lookup.problem.empty());
    } else {
        const std::uint32_t ownFormId = static_cast<std::uint32_t>(masters->size()) << 24 | 0x000D63;
        const RaceRecordLookup record = FindRaceRecord(pluginPath, ownFormId);
        const SaveRaceOutcome expected = record.outcome == RaceRecordOutcome::Found      ? SaveRaceOutcome::Loaded
                                         : record.outcome == RaceRecordOutcome::NotFound ? SaveRaceOutcome::NotFound
                                         : record.outcome == RaceRecordOutcome::Malformed
                                             ? SaveRaceOutcome::Malformed
                                             : SaveRaceOutcome::FileNotOpened;
        FUZZ_CHECK(lookup.outcome == expected);
        if (expected == SaveRaceOutcome::Loaded) {
            FUZZ_CHECK(lookup.race.formId == ownFormId);
            FUZZ_CHECK(std::memcmp(lookup.race.faceValues.data(), record.race.faceValues.data(), sizeof(FaceValues)) ==
                       0);
        }
    }
    FUZZ_CHECK(ReadFileBytes(pluginPath) == file);
    FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{kPluginName});
    return 0;
}

}  // namespace kestrova
