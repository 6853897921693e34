// The masters a plugin builds on, from its header record.
#include "core/plugins/PluginMasters.h"

#include <gtest/gtest.h>

#include "core/files/MyFile.h"
#include "core/plugins/PluginReader.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

std::vector<std::string> MasterNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back("Master " + std::to_string(i) + ".esm");
    return names;
}

class PluginMastersTest : public testing::Test {
protected:
    // Each call rewrites the file and hands over a reader still at its first byte, as the header
    // record is read by ReadPluginMasters itself. EXPECT_TRUE stands here because gtest's ASSERT
    // macros need a function returning void.
    PluginMastersReading Read(const Bytes& plugin) {
        WriteFileBytes(path, plugin);
        CMyFile file;
        EXPECT_TRUE(file.Open(path, CMyFile::Mode::Read));
        PluginReader reader(file);
        return ReadPluginMasters(reader);
    }

    // Members are initialised in the order declared, so dir has to stand before path, which calls
    // it.
    TempDir dir;
    const std::string path = dir.Path("Kestrova Races.esp");
};

}  // namespace

TEST_F(PluginMastersTest, GivesTheMastersInTheHeadersOrderUpTo255) {
    // No masters is a valid reading too: masters is then set and holds an empty list.
    for (std::size_t count : {std::size_t{0}, std::size_t{2}, std::size_t{255}}) {
        const PluginMastersReading reading = Read(PluginWithMasters(MasterNames(count), {}));
        ASSERT_TRUE(reading.masters) << count << ": " << reading.problem;
        EXPECT_EQ(*reading.masters, MasterNames(count));
    }
}

// Each with its own reason: the reader's, where it stopped, not a general one.
TEST_F(PluginMastersTest, AHeaderThatCannotBeReadIsRefusedSayingWhy) {
    Bytes pastTheEnd = PluginWithMasters({"Oblivion.esm"}, {});
    // The size takes bytes 4 to 7, lowest first, so 0x10 in byte 7 makes it at least 0x10000000,
    // or 268,435,456 bytes.
    pastTheEnd[7] = 0x10;  // the header record's size
    Record brokenSubrecords = PluginHeaderRecord({"Oblivion.esm"});
    brokenSubrecords.subrecords.push_back({"XXXX", Bytes(2, 0)});
    brokenSubrecords.subrecords.push_back({"MAST", Bytes(4, 'm')});
    Record compressed = PluginHeaderRecord({"Oblivion.esm"});
    compressed.flags = kCompressedFlag;
    Bytes damaged = RecordBytes(compressed);
    // 20 bytes of record header and 4 for the unpacked size come first, so byte 24 begins the zlib
    // stream; a 0x78 there would become 0x87.
    damaged[24] ^= 0xFF;  // zlib's header
    const struct {
        const char* what;
        Bytes plugin;
        std::string says;
    } cases[] = {
        {"256 masters", PluginWithMasters(MasterNames(256), {}), "the header record names more than 255 masters"},
        {"no header record", GroupBytes("RACE", {}), "the file does not begin with a plugin's header record \"TES4\""},
        {"a header past the end of the file", pastTheEnd,
         "the plugin breaks its layout at offset 0: a record runs to offset "},
        {"a header's subrecords broken", RecordBytes(brokenSubrecords),
         "the header record, at byte 72 of its data: an XXXX subrecord holds 2 bytes, not 4"},
        {"a header's compressed data damaged", damaged,
         "the plugin breaks its layout at offset 0: a compressed record whose compressed data is not a valid zlib "
         "stream"},
    };
    for (const auto& c : cases) {
        const PluginMastersReading reading = Read(c.plugin);
        EXPECT_FALSE(reading.masters) << c.what;
        // Only the beginning is compared, since one expected text stops before an offset that
        // depends on the file built. A shorter problem does not throw, as substr starts at 0.
        EXPECT_EQ(reading.problem.substr(0, c.says.size()), c.says) << c.what;
    }
}

}  // namespace kestrova
