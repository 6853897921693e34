// Any input read as a plugin, searched for a few race names: the empty name,
// ordinary ones and one of 254 characters. The byte search's values must be
// exactly the bytes the file holds after the race's name and each subrecord
// header; values whose subrecord is missing keep what they held. The lookup by
// the race's record must give that record's values, and the byte search's only
// when the plugin's records cannot be read.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/races/RaceLookup.h"
#include "core/races/RaceRecord.h"
#include "fuzz/FuzzSupport.h"
#include "tests/fixtures/PluginFixture.h"

namespace kestrova {

namespace {

std::string LongRaceName() {
    std::string name;
    while (name.size() < 254) {
        name += "Kestrova Highland ";
    }
    return name.substr(0, 254);
}

const std::vector<std::string>& RaceNames() {
    static const std::vector<std::string> names = {"Imperial", "Dark Elf", "", LongRaceName()};
    return names;
}

struct FaceSubrecord {
    const char* tag;
    std::size_t size;
    std::size_t firstValue;
};

constexpr FaceSubrecord kFaceSubrecords[] = {{"FGGS", 200, 0}, {"FGGA", 120, 50}, {"FGTS", 200, 80}};

// What the lookup should give: the race's name and "\0DESC", then each
// subrecord's header searched for from where the previous one ended.
RaceLookupResult ExpectedLookup(const Bytes& file, const std::string& raceName, FaceValues& values) {
    Bytes pattern(raceName.begin(), raceName.end());
    pattern.push_back(0);
    AppendText(pattern, "DESC");
    std::int64_t found = ModelFind(file, 0, pattern);
    if (found < 0) {
        return RaceLookupResult::RaceNotFound;
    }
    auto position = static_cast<std::size_t>(found);
    auto* valueBytes = reinterpret_cast<std::uint8_t*>(values.data());
    for (const FaceSubrecord& subrecord : kFaceSubrecords) {
        Bytes header;
        AppendText(header, subrecord.tag);
        AppendU16(header, static_cast<std::uint16_t>(subrecord.size));
        found = ModelFind(file, position, header);
        if (found < 0) {
            position = file.size();
            continue;
        }
        position = static_cast<std::size_t>(found);
        const std::size_t got = std::min(subrecord.size, file.size() - position);
        std::memcpy(valueBytes + 4 * subrecord.firstValue, file.data() + position, got);
        position += got;
    }
    return RaceLookupResult::Loaded;
}

bool LittleEndianFloats() {
    const float one = 1.0f;
    std::uint8_t bytes[4];
    std::memcpy(bytes, &one, sizeof bytes);
    return bytes[3] == 0x3F && bytes[0] == 0;
}

}  // namespace

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    // The model copies the file's bytes straight into the floats.
    FUZZ_CHECK(LittleEndianFloats());
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string pluginPath = folder.Path("plugin.esp");
    WriteFileBytes(pluginPath, file);

    const FaceValues before = SampleRaceValues(5);
    for (const std::string& name : RaceNames()) {
        FaceValues values = before;
        FaceValues expectedValues = before;
        const RaceLookupResult result = LoadRaceFaceValues(pluginPath, name, values);
        const RaceLookupResult expected = ExpectedLookup(file, name, expectedValues);
        FUZZ_CHECK(result == expected);
        FUZZ_CHECK(std::memcmp(values.data(), expectedValues.data(), sizeof values) == 0);

        // By the race's record (its walk is checked against a model by
        // fuzz_plugin_reader); by the byte search only when it cannot be read.
        const NamedRaceLookup named = LoadNamedRace(pluginPath, name, before);
        const RaceRecordLookup record = FindRaceRecordByName(pluginPath, name);
        FUZZ_CHECK(named.byBytes == (record.outcome == RaceRecordOutcome::Unreadable));
        FUZZ_CHECK(named.problem == record.problem);
        FaceValues expectedNamed = before;
        switch (record.outcome) {
        case RaceRecordOutcome::Found:
            FUZZ_CHECK(named.result == RaceLookupResult::Loaded);
            FUZZ_CHECK(named.formId == record.race.formId);
            expectedNamed = record.race.faceValues;
            break;
        case RaceRecordOutcome::Unreadable:
            FUZZ_CHECK(named.result == expected);
            FUZZ_CHECK(!named.formId);
            expectedNamed = expectedValues;
            break;
        case RaceRecordOutcome::NotFound:
            FUZZ_CHECK(named.result == RaceLookupResult::RaceNotFound);
            break;
        case RaceRecordOutcome::Malformed:
            FUZZ_CHECK(named.result == RaceLookupResult::RaceRefused);
            break;
        case RaceRecordOutcome::NotAPlugin:
            FUZZ_CHECK(named.result == RaceLookupResult::NotAPlugin);
            break;
        case RaceRecordOutcome::FileNotOpened:
            FUZZ_CHECK(false);
        }
        FUZZ_CHECK(std::memcmp(named.raceValues.data(), expectedNamed.data(), sizeof expectedNamed) == 0);
    }
    FUZZ_CHECK(ReadFileBytes(pluginPath) == file);
    FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{"plugin.esp"});
    return 0;
}

}  // namespace kestrova
