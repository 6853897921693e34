#include "core/races/RaceLookup.h"

#include <cstring>
#include <vector>

#include "core/files/MyFile.h"
#include "core/races/RaceRecord.h"
#include "core/search/PatternSearch.h"

namespace kestrova {

namespace {

struct FaceSubrecord {
    std::uint8_t header[6];  // tag and data size, as stored
    std::size_t size;
    std::size_t firstValue;
};

constexpr FaceSubrecord kFaceSubrecords[] = {
    {{'F', 'G', 'G', 'S', 200, 0}, 200, 0},
    {{'F', 'G', 'G', 'A', 120, 0}, 120, 50},
    {{'F', 'G', 'T', 'S', 200, 0}, 200, 80},
};

// The file holds little-endian floats; byte k of the data is byte k % 4, counted
// from the lowest, of value k / 4. A value cut short keeps its higher bytes.
void StoreBytes(const std::uint8_t* bytes, std::size_t count, float* values) {
    static_assert(sizeof(float) == sizeof(std::uint32_t), "IEEE-754 single precision expected");
    for (std::size_t k = 0; k < count; ++k) {
        float& value = values[k / 4];
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const unsigned shift = 8 * (k % 4);
        bits = (bits & ~(0xFFu << shift)) | static_cast<std::uint32_t>(bytes[k]) << shift;
        std::memcpy(&value, &bits, sizeof bits);
    }
}

}  // namespace

RaceLookupResult LoadRaceFaceValues(const std::string& pluginPath, const std::string& raceName,
                                    FaceValues& raceValues) {
    CMyFile file;
    if (!file.Open(pluginPath, CMyFile::Mode::Read)) {
        return RaceLookupResult::FileNotOpened;
    }

    std::vector<std::uint8_t> racePattern(raceName.begin(), raceName.end());
    racePattern.push_back(0);
    racePattern.insert(racePattern.end(), {'D', 'E', 'S', 'C'});
    // A name too long for a pattern cannot be searched for, so it is not there.
    if (racePattern.size() > 0xFFFF ||
        FindInFile(file, racePattern.data(), static_cast<std::uint16_t>(racePattern.size())) == kPatternNotFound) {
        file.Close();
        return RaceLookupResult::RaceNotFound;
    }

    // Each subrecord is taken from wherever the previous one left the file; a
    // missing one leaves the file at its end and its values untouched.
    std::uint8_t data[200];
    for (const FaceSubrecord& subrecord : kFaceSubrecords) {
        FindInFile(file, subrecord.header, sizeof subrecord.header);
        const std::size_t got = file.Read(data, subrecord.size);
        StoreBytes(data, got, raceValues.data() + subrecord.firstValue);
    }
    file.Close();
    return RaceLookupResult::Loaded;
}

NamedRaceLookup LoadNamedRace(const std::string& pluginPath, const std::string& raceName,
                              const FaceValues& earlierValues) {
    NamedRaceLookup lookup;
    lookup.raceValues = earlierValues;
    const RaceRecordLookup record = FindRaceRecordByName(pluginPath, raceName);
    lookup.problem = record.problem;
    switch (record.outcome) {
    case RaceRecordOutcome::Found:
        lookup.result = RaceLookupResult::Loaded;
        lookup.raceValues = record.race.faceValues;
        lookup.formId = record.race.formId;
        break;
    case RaceRecordOutcome::FileNotOpened:
        lookup.result = RaceLookupResult::FileNotOpened;
        break;
    case RaceRecordOutcome::NotFound:
        lookup.result = RaceLookupResult::RaceNotFound;
        break;
    case RaceRecordOutcome::Malformed:
        lookup.result = RaceLookupResult::RaceRefused;
        break;
    case RaceRecordOutcome::NotAPlugin:
        lookup.result = RaceLookupResult::NotAPlugin;
        break;
    case RaceRecordOutcome::Unreadable:
        lookup.byBytes = true;
        lookup.result = LoadRaceFaceValues(pluginPath, raceName, lookup.raceValues);
        break;
    }
    return lookup;
}

}  // namespace kestrova
