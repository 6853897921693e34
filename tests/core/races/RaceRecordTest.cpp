/*
 * Tests FindRaceRecord, which follows a plugin's groups and records to the race with a given form
 * ID and returns that race, or an outcome with a problem text. The tests build plugins as bytes,
 * mostly around the Imperial's record, write them to one temporary path and look that race up.
 * They cover records that are compressed, cross read boundaries or lie beyond gigabytes of other
 * data, and sizes that contradict one another. A damaged file must end as Malformed with a text
 * saying what is wrong, a sound one without the race as NotFound.
 */
#include "core/races/RaceRecord.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/files/MyFile.h"
#include "core/races/BuiltInRaces.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Index into kBuiltInRaces and the fixtures' lists in the same order. It must mean the same race
// as kImperialFormId below.
constexpr std::size_t kImperial = 5;
constexpr std::uint32_t kImperialFormId = 0x00000907;
// Must equal the size of the chunks the reader takes. If the two came apart, the test of records
// across chunk ends could still pass without testing that.
constexpr std::size_t kChunk = 32768;

// FaceValues holds its floats in itself, so sizeof a covers them all, even through a reference.
bool SameBits(const FaceValues& a, const FaceValues& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// Gives the first place where part occurs. Throwing when there is none stops a test whose plugin
// is not built as it assumes, before it patches the wrong bytes.
std::size_t OffsetOf(const Bytes& bytes, const Bytes& part) {
    const auto at = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
    if (at == bytes.end()) throw std::logic_error("the plugin lacks what the test looks for");
    return static_cast<std::size_t>(at - bytes.begin());
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The 32-bit number at offset at set to value.
Bytes WithU32(Bytes bytes, std::size_t at, std::uint32_t value) {
    // Lowest byte first, as the plugin stores its numbers. at() throws if the four bytes do not
    // fit, and the caller's bytes stay unchanged because they were taken by value.
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// The English master with the Imperial's record changed.
Bytes MasterWithImperial(const std::function<void(Record&)>& change) {
    std::vector<Record> races;
    for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
        races.push_back(BuiltInRaceRecord(i, MasterEdition::English));
    }
    // The other ten races stay whole around it, so a lookup that strayed from the changed record
    // would find complete values nearby and wrongly succeed.
    change(races[kImperial]);
    return MasterFileOf(races);
}

class RaceRecordTest : public testing::Test {
protected:
    RaceRecordLookup Find(const Bytes& plugin, std::uint32_t formId = kImperialFormId) {
        WriteFileBytes(path, plugin);
        return FindRaceRecord(path, formId);
    }

    TempDir dir;
    std::string path = dir.Path("Oblivion.esm");
};

}  // namespace

TEST_F(RaceRecordTest, FindsEveryBuiltInRaceByItsFormIdWhateverTheEditionCallsIt) {
    const char* editorIds[] = {"Argonian", "Breton", "DarkElf", "Dremora",  "HighElf", "Imperial",
                               "Khajiit",  "Nord",   "Orc",     "Redguard", "WoodElf"};
    for (MasterEdition edition : {MasterEdition::English, MasterEdition::German, MasterEdition::Nameless}) {
        WriteFileBytes(path, BuildMasterFile(edition));
        for (std::size_t i = 0; i < std::size(kBuiltInRaces); ++i) {
            SCOPED_TRACE(kBuiltInRaces[i].name);
            const RaceRecordLookup lookup = FindRaceRecord(path, kBuiltInRaces[i].formId);
            ASSERT_EQ(lookup.outcome, RaceRecordOutcome::Found) << lookup.problem;
            EXPECT_EQ(lookup.race.formId, kBuiltInRaces[i].formId);
            EXPECT_EQ(lookup.race.editorId, editorIds[i]);
            EXPECT_EQ(lookup.race.name, EditionRaceNames(edition)[i]);
            EXPECT_TRUE(SameBits(lookup.race.faceValues, BuiltInRaceValues(i)));
        }
    }
    // Makes sure that the German fixture does differ from the English one. Otherwise the loop
    // would prove little about names.
    EXPECT_EQ(EditionRaceNames(MasterEdition::German)[kImperial], "Kaiserlicher");
    EXPECT_EQ(EditionRaceNames(MasterEdition::German)[2], "Dunkelelf");
}

TEST_F(RaceRecordTest, ACompressedRaceRecordIsDecompressed) {
    const Bytes plugin = MasterWithImperial([](Record& race) { race.flags = kCompressedFlag; });
    // Stored compressed: its face values are not in the file as they are.
    const FaceValues values = BuiltInRaceValues(kImperial);
    const auto* valueBytes = reinterpret_cast<const std::uint8_t*>(values.data());
    const Bytes fggs(valueBytes, valueBytes + 200);
    EXPECT_EQ(std::search(plugin.begin(), plugin.end(), fggs.begin(), fggs.end()), plugin.end());

    const RaceRecordLookup lookup = Find(plugin);
    ASSERT_EQ(lookup.outcome, RaceRecordOutcome::Found) << lookup.problem;
    EXPECT_EQ(lookup.race.editorId, "Imperial");
    EXPECT_EQ(lookup.race.name, "Imperial");
    EXPECT_TRUE(SameBits(lookup.race.faceValues, BuiltInRaceValues(kImperial)));
}

// The file is read in chunks of 32 KiB from its start: records placed so that
// their header, their face data, or the whole record (past 64 KiB, its
// description in the XXXX form) cross the chunks' ends.
TEST_F(RaceRecordTest, ARaceRecordAcrossTheChunkEndsIsReadWhole) {
    Record longDescription = BuiltInRaceRecord(kImperial, MasterEdition::English);
    // 70000 does not fit in a subrecord's 16-bit size, which ends at 65535.
    SubrecordOf(longDescription, "DESC").data.assign(70000, 'd');
    Record compressed = BuiltInRaceRecord(kImperial, MasterEdition::English);
    compressed.flags = kCompressedFlag;
    const struct {
        const char* what;
        Record imperial;
        std::size_t offsetInRecord;  // of the record's bytes that must lie across the chunk's end
        std::size_t chunkEnd;
    } cases[] = {
        {"header", BuiltInRaceRecord(kImperial, MasterEdition::English), 10, kChunk},
        {"FGGS data", BuiltInRaceRecord(kImperial, MasterEdition::English), 200, kChunk},
        {"FGTS data", BuiltInRaceRecord(kImperial, MasterEdition::English), 450, 2 * kChunk},
        {"compressed data", compressed, 30, kChunk},
        {"over 64 KiB", longDescription, 100, kChunk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes imperialBytes = RecordBytes(c.imperial);
        ASSERT_GT(imperialBytes.size(), c.offsetInRecord);
        // The record in the middle only takes up room: each byte of padSize moves the Imperial's
        // record one byte on. That holds while the padding stays below 65536 bytes, as here;
        // longer data would need the XXXX form, which adds bytes of its own.
        const auto build = [&](std::size_t padSize) {
            return BuildPlugin({BuiltInRaceRecord(0, MasterEdition::English),
                                Record{"RACE", 0x00001234, {{"EDID", Bytes(padSize, 'p')}}}, c.imperial});
        };
        const std::size_t unpadded = OffsetOf(build(0), imperialBytes);
        // Without padding the record starts at unpadded, so this moves its start to chunkEnd -
        // offsetInRecord. For the header case that is 32768 - 10 = 32758: ten bytes of the 20-byte
        // header lie in the first chunk and ten in the second.
        const Bytes plugin = build(c.chunkEnd - c.offsetInRecord - unpadded);
        const std::size_t at = OffsetOf(plugin, imperialBytes);
        ASSERT_LT(at, c.chunkEnd);
        ASSERT_GT(at + imperialBytes.size(), c.chunkEnd);

        const RaceRecordLookup lookup = Find(plugin);
        ASSERT_EQ(lookup.outcome, RaceRecordOutcome::Found) << lookup.problem;
        EXPECT_TRUE(SameBits(lookup.race.faceValues, BuiltInRaceValues(kImperial)));
        EXPECT_EQ(lookup.race.editorId, "Imperial");
    }
}

// Groups are passed by seeking: one of almost 4 GiB, which the file holds as
// a hole, comes before the races'.
TEST_F(RaceRecordTest, AGroupOfGigabytesBeforeTheRacesIsPassedOver) {
    const Bytes before = PluginOf({});
    // Exactly 3.75 GiB, more than a signed 32-bit offset can hold, so passing the group needs a
    // wider one.
    const std::uint32_t hugeGroup = 0xF0000000u;
    Bytes groupHeader = GroupOf("LAND", {});
    groupHeader = WithU32(groupHeader, 4, hugeGroup);
    const Bytes races = GroupBytes("RACE", {BuiltInRaceRecord(kImperial, MasterEdition::German)});
    {
        // The block ends the stream's life, so the data is written out and the file closed before
        // FindRaceRecord opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
        out.write(reinterpret_cast<const char*>(groupHeader.data()), static_cast<std::streamsize>(groupHeader.size()));
        // A group's size counts from the first byte of its header, so the next group begins at
        // before.size() + hugeGroup and not 20 bytes later.
        out.seekp(static_cast<std::streamoff>(before.size()) + hugeGroup);
        out.write(reinterpret_cast<const char*>(races.data()), static_cast<std::streamsize>(races.size()));
        ASSERT_TRUE(out.good());
    }
    const RaceRecordLookup lookup = FindRaceRecord(path, kImperialFormId);
    ASSERT_EQ(lookup.outcome, RaceRecordOutcome::Found) << lookup.problem;
    EXPECT_EQ(lookup.race.name, "Kaiserlicher");
    EXPECT_TRUE(SameBits(lookup.race.faceValues, BuiltInRaceValues(kImperial)));
}

TEST_F(RaceRecordTest, OnlyRaceRecordsOfTheRacesTopGroupAreTaken) {
    const Record imperial = BuiltInRaceRecord(kImperial, MasterEdition::English);
    Record person = imperial;
    person.type = "NPC_";
    // The sizes in these plugins agree with one another, so the outcome is NotFound and not
    // Malformed. Four of them hold the Imperial's own data and form ID, but in a place or under a
    // type that does not count.
    const struct {
        const char* what;
        Bytes plugin;
    } cases[] = {
        {"a RACE record in another group", PluginOf({GroupBytes("NPC_", {imperial}), GroupBytes("RACE", {})})},
        {"a record of another type in the races' group", PluginOf({GroupBytes("RACE", {person})})},
        {"a races' group that is not a top group", PluginOf({GroupOf("RACE", RecordBytes(imperial), 1)})},
        {"a group inside the races' group", PluginOf({GroupOf("RACE", GroupBytes("RACE", {imperial}))})},
        {"a race of another form ID", PluginOf({GroupBytes("RACE", {BuiltInRaceRecord(4, MasterEdition::English)})})},
    };
    for (const auto& c : cases) {
        const RaceRecordLookup lookup = Find(c.plugin);
        EXPECT_EQ(lookup.outcome, RaceRecordOutcome::NotFound) << c.what << ": " << lookup.problem;
    }
    // The first of two records of the form ID counts.
    Record second = BuiltInRaceRecord(kImperial, MasterEdition::German);
    // The two records share their form ID and their face values, so the name is what tells which
    // was taken: "Imperial" or "Kaiserlicher".
    const RaceRecordLookup twice = Find(PluginOf({GroupBytes("RACE", {imperial, second})}));
    ASSERT_EQ(twice.outcome, RaceRecordOutcome::Found);
    EXPECT_EQ(twice.race.name, "Imperial");
}

TEST_F(RaceRecordTest, ARaceWithoutAllThreeFaceSubrecordsOfTheirSizesIsRefused) {
    const struct {
        const char* what;
        std::function<void(Record&)> change;
        const char* says;
    } cases[] = {
        {"no FGGA", [](Record& race) { DropSubrecord(race, "FGGA"); },
         "the race record 0x00000907 has no FGGA subrecord"},
        {"a short FGTS", [](Record& race) { SubrecordOf(race, "FGTS").data.resize(196); },
         "the race record 0x00000907 has its FGTS subrecord of 196 bytes, not 200"},
        {"a long FGGS", [](Record& race) { SubrecordOf(race, "FGGS").data.resize(204); },
         "the race record 0x00000907 has its FGGS subrecord of 204 bytes, not 200"},
    };
    for (const auto& c : cases) {
        const RaceRecordLookup lookup = Find(MasterWithImperial(c.change));
        EXPECT_EQ(lookup.outcome, RaceRecordOutcome::Malformed) << c.what;
        EXPECT_EQ(lookup.problem, c.says) << c.what;
    }
}

TEST_F(RaceRecordTest, TheFirstOfTwoFaceSubrecordsOfATagCounts) {
    for (const char* tag : {"FGGS", "FGGA", "FGTS"}) {
        SCOPED_TRACE(tag);
        const Bytes plugin = MasterWithImperial([&](Record& race) {
            // A copy and not a reference: the loop below would otherwise damage the first
            // subrecord, and push_back may move the vector's elements.
            Subrecord second = SubrecordOf(race, tag);
            for (std::uint8_t& byte : second.data) byte ^= 0x5A;
            race.subrecords.push_back(second);
            race.subrecords.push_back({tag, Bytes(3, 0)});  // nor is a third looked at
        });
        const RaceRecordLookup lookup = Find(plugin);
        ASSERT_EQ(lookup.outcome, RaceRecordOutcome::Found) << lookup.problem;
        EXPECT_TRUE(SameBits(lookup.race.faceValues, BuiltInRaceValues(kImperial)));
    }
}

// A compressed Imperial record as stored: the declared size, then zlib's stream of payload.
Bytes CompressedRecord(std::uint32_t declared, const Bytes& payload, std::size_t keep = SIZE_MAX) {
    // compressBound gives room for the worst case. compress2 then sets size to the length really
    // used, and the resize below cuts the buffer to it. A smaller keep cuts off the stream's end
    // as well.
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    Bytes compressed(size);
    EXPECT_EQ(compress2(compressed.data(), &size, payload.data(), static_cast<uLong>(payload.size()), 9), Z_OK);
    compressed.resize(std::min<std::size_t>(size, keep));
    Bytes record = Text("RACE");
    // The record's size covers the 4 bytes of the declared size as well as the stream, but not the
    // 20 bytes of the header.
    AppendU32(record, static_cast<std::uint32_t>(4 + compressed.size()));
    AppendU32(record, kCompressedFlag);
    AppendU32(record, kImperialFormId);
    AppendU32(record, 0);
    AppendU32(record, declared);
    AppendBytes(record, compressed);
    return record;
}

TEST_F(RaceRecordTest, SizesThatLieAreRefusedSayingWhereAndHow) {
    const Bytes plain = BuildPlugin({BuiltInRaceRecord(kImperial, MasterEdition::English)});
    // The group starts at byte 59, so a claim of 0xFFFFFFF0 bytes ends at 4294967339, the offset
    // that a case below expects. A 32-bit sum would wrap to 43 and look like a place inside the
    // file.
    const std::size_t group = OffsetOf(plain, Text("GRUP"));
    const std::size_t record = group + 20;
    const std::size_t description = OffsetOf(plain, Text("DESC"));
    const Bytes data = RecordData(BuiltInRaceRecord(kImperial, MasterEdition::English));
    const auto inRaceGroup = [](const Bytes& recordBytes) { return PluginOf({GroupOf("RACE", recordBytes)}); };
    const std::uint32_t declared = static_cast<std::uint32_t>(data.size());
    Bytes damaged = CompressedRecord(declared, data);
    // Byte 30 lies in the zlib stream, which starts at byte 24, after the 20-byte header and the 4
    // bytes of the declared size. The sizes stay right and the compressed data alone is wrong.
    damaged[30] ^= 0xFF;
    // A whole EDID holding "I", then an XXXX that announces 256 bytes for the next subrecord. The
    // data ends there, so nothing follows to take that size.
    Bytes longSizeAtEnd = Text("EDID");
    AppendU16(longSizeAtEnd, 2);
    AppendBytes(longSizeAtEnd, {'I', 0, 'X', 'X', 'X', 'X', 4, 0, 0, 1, 0, 0});
    Bytes longSizeRecord = Text("RACE");
    AppendU32(longSizeRecord, static_cast<std::uint32_t>(longSizeAtEnd.size()));
    AppendU32(longSizeRecord, 0);
    AppendU32(longSizeRecord, kImperialFormId);
    AppendU32(longSizeRecord, 0);
    AppendBytes(longSizeRecord, longSizeAtEnd);

    // The Imperial's record 8 bytes longer than its group, which the file goes on past.
    const Bytes pastGroup = WithU32(BuildPlugin({BuiltInRaceRecord(kImperial, MasterEdition::English)}, Bytes(64, 0)),
                                    record + 4, static_cast<std::uint32_t>(data.size() + 8));
    // The record claims 8 bytes beyond this, and the file goes on for 64, so a check against the
    // end of the file alone would let it pass.
    const std::size_t groupEnd = plain.size();
    // A group's last 10 bytes too few for a header, another group after it.
    Bytes shortTail = RecordBytes(BuiltInRaceRecord(4, MasterEdition::English));
    AppendBytes(shortTail, Bytes(10, 0));
    // The group after it supplies enough bytes for a 20-byte header, which must not be read across
    // the first group's end.
    Bytes shortTailPlugin = PluginOf({GroupOf("RACE", shortTail), GroupBytes("NPC_", {})});
    const std::size_t shortTailEnd = PluginOf({GroupOf("RACE", shortTail)}).size();
    // The Imperial's record of one byte more than the cap, all of it in the file.
    Bytes oversized = Text("RACE");
    AppendU32(oversized, (16u << 20) + 1);
    AppendU32(oversized, 0);
    AppendU32(oversized, kImperialFormId);
    AppendU32(oversized, 0);
    AppendBytes(oversized, data);
    // All 16777217 bytes are there, so the record is refused for the cap and not for running past
    // an end.
    oversized.resize(20 + (16u << 20) + 1, 0);
    // A compressed record of 2 bytes, too few for the 4 of its decompressed size.
    Bytes twoBytes = Text("RACE");
    AppendU32(twoBytes, 2);
    AppendU32(twoBytes, kCompressedFlag);
    AppendU32(twoBytes, kImperialFormId);
    AppendU32(twoBytes, 0);
    AppendBytes(twoBytes, {0x10, 0x00});

    // The save game's "SAVE" is read as a size, 1163280723, and with the 20-byte header the record
    // ends at 1163280743. Two cases declare a decompressed size that is one byte off, up or down,
    // so the comparison has to be exact both ways. The bomb declares 1000 bytes, well under the
    // cap, so it is the output that has to be held to the declared size.
    const struct {
        const char* what;
        Bytes plugin;
        std::string says;
    } cases[] = {
        {"an empty file", {}, "the file does not begin with a plugin's header record \"TES4\""},
        {"a record past its group's end, inside the file", pastGroup,
         "at offset " + std::to_string(record) + ": a record runs to offset " + std::to_string(groupEnd + 8) +
             ", past the end at offset " + std::to_string(groupEnd) + " of what holds it"},
        {"a header cut short by its group's end", shortTailPlugin,
         "an entry's header is cut short by the end at offset " + std::to_string(shortTailEnd)},
        {"a record past the cap", inRaceGroup(oversized),
         "a record holds 16777217 bytes, more than the 16777216 bytes a record may hold"},
        {"a compressed record shorter than its size field", inRaceGroup(twoBytes),
         "a compressed record holds 2 bytes, too few for its decompressed size"},
        {"a save game", Text("TES4SAVEGAME and more of it"), "at offset 0: a record runs to offset 1163280743"},
        {"a header record longer than the file", WithU32(plain, 4, 0x10000000), "past the end at offset"},
        {"a group longer than the file", WithU32(plain, group + 4, 0xFFFFFFF0), "a group runs to offset 4294967339"},
        {"a group shorter than its header", WithU32(plain, group + 4, 7), "a group claims 7 bytes"},
        {"a record past its group's end", WithU32(plain, record + 4, 0x7FFFFFFF), "a record runs to offset"},
        {"a header cut short", BuildPlugin({BuiltInRaceRecord(4, MasterEdition::English)}, Bytes(19, 0)),
         "an entry's header is cut short"},
        {"a subrecord past its record's data", WithU32(plain, description + 4, 0xFFFF),
         "subrecord DESC claims 65535 bytes, more than the record's data holds"},
        {"an XXXX subrecord that ends the data", inRaceGroup(longSizeRecord), "an XXXX subrecord ends the data"},
        {"a decompressed size too large", inRaceGroup(CompressedRecord(declared + 1, data)), "fewer than the"},
        {"a decompressed size too small", inRaceGroup(CompressedRecord(declared - 1, data)),
         "decompresses to more than the " + std::to_string(declared - 1) + " bytes it declares"},
        {"a bomb: 20 MiB of zeros declared as 1,000 bytes", inRaceGroup(CompressedRecord(1000, Bytes(20 << 20, 0))),
         "decompresses to more than the 1000 bytes it declares"},
        {"a decompressed size past the cap", inRaceGroup(CompressedRecord(0xFFFFFFFF, data)),
         "declares 4294967295 bytes once decompressed, more than the 16777216 bytes a record may hold"},
        {"damaged zlib data", inRaceGroup(damaged),
         "a compressed record whose compressed data is not a valid zlib stream"},
        {"zlib data cut short", inRaceGroup(CompressedRecord(declared, data, 40)),
         "a compressed record whose compressed data ends before the end of its zlib stream"},
    };
    for (const auto& c : cases) {
        const RaceRecordLookup lookup = Find(c.plugin);
        EXPECT_EQ(lookup.outcome, RaceRecordOutcome::Malformed) << c.what;
        EXPECT_NE(lookup.problem.find(c.says), std::string::npos) << c.what << ": " << lookup.problem;
    }
}

TEST_F(RaceRecordTest, AFileThatDoesNotOpenIsSaid) {
    WriteFileBytes(path, BuildMasterFile(MasterEdition::English));
    CMyFile holder;
    // holder keeps the master open, which is why path itself, the third target, fails to open.
    ASSERT_TRUE(holder.Open(path, CMyFile::Mode::Read));
    for (const std::string& target : {dir.Path("missing.esm"), dir.Root(), path}) {
        EXPECT_EQ(FindRaceRecord(target, kImperialFormId).outcome, RaceRecordOutcome::FileNotOpened) << target;
    }
}

}  // namespace kestrova
