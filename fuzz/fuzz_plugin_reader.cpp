// Any input read as a plugin, its race records looked for by a few form IDs
// and by a few names: the outcome, and for a race found its editor ID, name and
// all 130 face values bit for bit, must be what a model of the layout finds
// walking the bytes in memory. Whatever the sizes claim, the reader's memory stays within its caps
// (libFuzzer's -rss_limit_mb and ASan watch that) and the file is not changed.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/plugins/PluginFormat.h"
#include "core/races/RaceRecord.h"
#include "fuzz/FuzzSupport.h"

namespace kestrova {

namespace {

// The Imperial's (the fixtures' default), the Dark Elf's and the Dremora's.
constexpr std::uint32_t kFormIds[] = {0x00000907, 0x000191C1, 0x00038010};

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string Tag(const Bytes& bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at), 4);
}

struct Expected {
    RaceRecordOutcome outcome = RaceRecordOutcome::NotFound;
    RaceRecord race;
};

Expected Malformed() { return Expected{RaceRecordOutcome::Malformed, {}}; }

std::string TextUpToZero(const Bytes& data, std::size_t at, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data.data() + at), size);
    return text.substr(0, text.find('\0'));
}

// The race from a record's subrecord data.
Expected ModelRace(std::uint32_t formId, const Bytes& data) {
    Expected expected{RaceRecordOutcome::Found, {}};
    expected.race.formId = formId;
    bool editorId = false, name = false, face[3] = {false, false, false};
    const char* faceTags[] = {"FGGS", "FGGA", "FGTS"};
    const std::size_t faceSizes[] = {200, 120, 200};
    const std::size_t faceFirst[] = {0, 50, 80};
    std::size_t at = 0;
    std::optional<std::uint32_t> longSize;
    while (at < data.size()) {
        if (data.size() - at < 6) return Malformed();
        const std::string tag = Tag(data, at);
        const std::size_t size = longSize ? *longSize : (data[at + 4] | data[at + 5] << 8);
        if (size > data.size() - at - 6) return Malformed();
        const std::size_t body = at + 6;
        at = body + size;
        if (tag == "XXXX") {
            if (longSize || size != 4) return Malformed();
            longSize = U32(data, body);
            if (at == data.size()) return Malformed();
            continue;
        }
        longSize.reset();
        if (tag == "EDID" && !editorId) {
            expected.race.editorId = TextUpToZero(data, body, size);
            editorId = true;
        }
        if (tag == "FULL" && !name) {
            expected.race.name = TextUpToZero(data, body, size);
            name = true;
        }
        for (int i = 0; i < 3; ++i) {
            if (tag != faceTags[i] || face[i]) continue;
            if (size != faceSizes[i]) return Malformed();
            std::memcpy(expected.race.faceValues.data() + faceFirst[i], data.data() + body, size);
            face[i] = true;
        }
    }
    if (!face[0] || !face[1] || !face[2]) return Malformed();
    return expected;
}

// A record's subrecords: as stored, or through zlib's one-call decompression
// into exactly the declared size.
std::optional<Bytes> ModelRecordData(const Bytes& file, std::size_t at) {
    const std::uint32_t size = U32(file, at + 4);
    const std::uint32_t flags = U32(file, at + 8);
    if (size > kMaxRecordDataSize) return std::nullopt;
    const Bytes stored(file.begin() + static_cast<std::ptrdiff_t>(at + 20),
                       file.begin() + static_cast<std::ptrdiff_t>(at + 20 + size));
    if (!(flags & 0x00040000)) return stored;
    if (stored.size() < 4) return std::nullopt;
    const std::uint32_t declared = U32(stored, 0);
    if (declared > kMaxRecordDataSize) return std::nullopt;
    Bytes data(declared);
    uLongf length = declared;
    if (uncompress(data.data(), &length, stored.data() + 4, static_cast<uLong>(stored.size() - 4)) != Z_OK ||
        length != declared) {
        return std::nullopt;
    }
    return data;
}

// Every entry must lie inside what holds it; only the top group of races is
// entered, and in it the first RACE record of the form ID read.
Expected ModelFindRace(const Bytes& file, std::uint32_t formId) {
    const std::size_t length = file.size();
    if (length < 20 || Tag(file, 0) != "TES4" || 20 + std::uint64_t{U32(file, 4)} > length) return Malformed();
    std::size_t at = 20 + U32(file, 4);
    while (at < length) {
        if (length - at < 20) return Malformed();
        if (Tag(file, at) != "GRUP") {
            const std::uint64_t end = at + 20 + std::uint64_t{U32(file, at + 4)};
            if (end > length) return Malformed();
            at = static_cast<std::size_t>(end);
            continue;
        }
        const std::uint64_t groupEnd = at + std::uint64_t{U32(file, at + 4)};
        if (U32(file, at + 4) < 20 || groupEnd > length) return Malformed();
        if (Tag(file, at + 8) == "RACE" && U32(file, at + 12) == 0) {
            std::size_t inner = at + 20;
            while (inner < groupEnd) {
                if (groupEnd - inner < 20) return Malformed();
                const bool group = Tag(file, inner) == "GRUP";
                const std::uint32_t size = U32(file, inner + 4);
                if (group && size < 20) return Malformed();
                const std::uint64_t end = inner + (group ? std::uint64_t{size} : 20 + std::uint64_t{size});
                if (end > groupEnd) return Malformed();
                if (!group && Tag(file, inner) == "RACE" && U32(file, inner + 12) == formId) {
                    const std::optional<Bytes> data = ModelRecordData(file, inner);
                    return data ? ModelRace(formId, *data) : Malformed();
                }
                inner = static_cast<std::size_t>(end);
            }
        }
        at = static_cast<std::size_t>(groupEnd);
    }
    return Expected{};
}

// The name a race goes by, its FULL else its EDID; nullopt when its subrecords break the layout.
std::optional<std::string> ModelRaceName(const Bytes& data) {
    std::optional<std::string> editorId, name;
    std::size_t at = 0;
    std::optional<std::uint32_t> longSize;
    while (at < data.size()) {
        if (data.size() - at < 6) return std::nullopt;
        const std::string tag = Tag(data, at);
        const std::size_t size = longSize ? *longSize : (data[at + 4] | data[at + 5] << 8);
        if (size > data.size() - at - 6) return std::nullopt;
        const std::size_t body = at + 6;
        at = body + size;
        if (tag == "XXXX") {
            if (longSize || size != 4) return std::nullopt;
            longSize = U32(data, body);
            if (at == data.size()) return std::nullopt;
            continue;
        }
        longSize.reset();
        if (tag == "EDID" && !editorId) editorId = TextUpToZero(data, body, size);
        if (tag == "FULL" && !name) name = TextUpToZero(data, body, size);
    }
    return name ? name : editorId ? editorId : std::string();
}

bool RaceTopGroup(const Bytes& file, std::size_t at) {
    return Tag(file, at) == "GRUP" && Tag(file, at + 8) == "RACE" && U32(file, at + 12) == 0;
}

// By name: every race record of the races' top group read for its name, up
// to the first of that name. A break outside the races' group makes the
// records unreadable; inside it (its own size included), the lookup malformed.
Expected ModelFindRaceByName(const Bytes& file, const std::string& raceName) {
    const std::size_t length = file.size();
    if (length < 20 || Tag(file, 0) != "TES4" || 20 + std::uint64_t{U32(file, 4)} > length) {
        return Expected{RaceRecordOutcome::NotAPlugin, {}};
    }
    const Expected unreadable{RaceRecordOutcome::Unreadable, {}};
    std::size_t at = 20 + U32(file, 4);
    while (at < length) {
        if (length - at < 20) return unreadable;
        if (Tag(file, at) != "GRUP") {
            const std::uint64_t end = at + 20 + std::uint64_t{U32(file, at + 4)};
            if (end > length) return unreadable;
            at = static_cast<std::size_t>(end);
            continue;
        }
        const std::uint64_t groupEnd = at + std::uint64_t{U32(file, at + 4)};
        if (U32(file, at + 4) < 20 || groupEnd > length) return RaceTopGroup(file, at) ? Malformed() : unreadable;
        if (RaceTopGroup(file, at)) {
            std::size_t inner = at + 20;
            while (inner < groupEnd) {
                if (groupEnd - inner < 20) return Malformed();
                const bool group = Tag(file, inner) == "GRUP";
                const std::uint32_t size = U32(file, inner + 4);
                if (group && size < 20) return Malformed();
                const std::uint64_t end = inner + (group ? std::uint64_t{size} : 20 + std::uint64_t{size});
                if (end > groupEnd) return Malformed();
                if (!group && Tag(file, inner) == "RACE") {
                    const std::optional<Bytes> data = ModelRecordData(file, inner);
                    if (!data) return Malformed();
                    const std::optional<std::string> name = ModelRaceName(*data);
                    if (!name) return Malformed();
                    if (*name == raceName) return ModelRace(U32(file, inner + 12), *data);
                }
                inner = static_cast<std::size_t>(end);
            }
        }
        at = static_cast<std::size_t>(groupEnd);
    }
    return Expected{};
}

// Names of the seeds' races: English, German, an editor ID, and none.
const std::string kRaceNames[] = {"Imperial", "Dunkelelf", "DarkElf", ""};

void CheckLookup(const RaceRecordLookup& lookup, const Expected& expected, std::optional<std::uint32_t> formId) {
    FUZZ_CHECK(lookup.outcome == expected.outcome);
    const bool problem = lookup.outcome == RaceRecordOutcome::Malformed ||
                         lookup.outcome == RaceRecordOutcome::NotAPlugin ||
                         lookup.outcome == RaceRecordOutcome::Unreadable;
    FUZZ_CHECK(problem == !lookup.problem.empty());
    if (expected.outcome != RaceRecordOutcome::Found) return;
    FUZZ_CHECK(lookup.race.formId == (formId ? *formId : expected.race.formId));
    FUZZ_CHECK(lookup.race.editorId == expected.race.editorId);
    FUZZ_CHECK(lookup.race.name == expected.race.name);
    FUZZ_CHECK(std::memcmp(lookup.race.faceValues.data(), expected.race.faceValues.data(), sizeof(FaceValues)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string pluginPath = folder.Path("Oblivion.esm");
    WriteFileBytes(pluginPath, file);

    for (std::uint32_t formId : kFormIds) {
        CheckLookup(FindRaceRecord(pluginPath, formId), ModelFindRace(file, formId), formId);
    }
    for (const std::string& name : kRaceNames) {
        const RaceRecordLookup lookup = FindRaceRecordByName(pluginPath, name);
        CheckLookup(lookup, ModelFindRaceByName(file, name), std::nullopt);
        if (lookup.outcome == RaceRecordOutcome::Found) {
            FUZZ_CHECK(lookup.race.name == name || lookup.race.editorId == name);
        }
    }
    FUZZ_CHECK(ReadFileBytes(pluginPath) == file);
    FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{"Oblivion.esm"});
    return 0;
}

}  // namespace kestrova
