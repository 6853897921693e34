// A save game read as the game writes it: the header with its screenshot, the
// plugins, and the walk through the global data and the change records to the
// player's record.
#include "core/SaveGameReader.h"

#include <gtest/gtest.h>

#include "core/MyFile.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

std::optional<SaveGameHeader> ReadHeaderOf(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) throw std::runtime_error("cannot open " + path);
    return ReadSaveGameHeader(file);
}

SaveGameReading ReadSaveGameOf(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) throw std::runtime_error("cannot open " + path);
    return ReadSaveGame(file);
}

}  // namespace

TEST(SaveGameReaderTest, RealSaveGameNamesItsPlayerLevelAndLocation) {
    TempDir dir;
    const std::optional<SaveGameHeader> header = ReadHeaderOf(CopyOfRealSave(dir));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->playerName, kRealSavePlayer);
    EXPECT_EQ(header->playerLevel, kRealSaveLevel);
    EXPECT_EQ(header->location, kRealSaveLocation);
}

TEST(SaveGameReaderTest, BuiltSaveGameGivesBackWhatItWasBuiltWith) {
    TempDir dir;
    SaveGameSpec spec;
    spec.playerName = "Ysolda of the Long Name";
    spec.playerLevel = 0x1234;
    spec.location = "Cloud Ruler Temple";
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    const std::optional<SaveGameHeader> header = ReadHeaderOf(dir.Path("save.ess"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->playerName, spec.playerName);
    EXPECT_EQ(header->playerLevel, spec.playerLevel);
    EXPECT_EQ(header->location, spec.location);
}

TEST(SaveGameReaderTest, FileEndingInsideTheHeaderGivesNoHeader) {
    TempDir dir;
    const Bytes whole = BuildSaveGame().bytes;
    const std::size_t nameEnd = kSaveNameOffset + 14;  // "Kestrova Tern" and its zero
    for (std::size_t length : {std::size_t{12}, kSaveNameOffset + 3, nameEnd + 1, nameEnd + 2 + 5}) {
        SCOPED_TRACE(length);
        WriteFileBytes(dir.Path("cut.ess"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(ReadHeaderOf(dir.Path("cut.ess")));
    }
}

TEST(SaveGameReaderTest, RealSaveGameGivesEveryFieldOfItsStructure) {
    TempDir dir;
    const SaveGameReading reading = ReadSaveGameOf(CopyOfRealSave(dir));
    ASSERT_TRUE(reading.header);
    ASSERT_TRUE(reading.structure) << reading.problem;
    const SaveGameHeader& header = *reading.header;
    EXPECT_EQ(header.majorVersion, 0);
    EXPECT_EQ(header.minorVersion, 125);
    EXPECT_EQ(header.headerVersion, 125u);
    EXPECT_EQ(header.headerSize, 110664u);
    EXPECT_EQ(header.saveNumber, 325u);
    EXPECT_EQ(header.playerName, "Kheros");
    EXPECT_EQ(header.playerLevel, 16);
    EXPECT_EQ(header.location, "Bruma Fighters Guild");
    EXPECT_FLOAT_EQ(header.gameDays, 107.214417f);
    EXPECT_EQ(header.gameTicks, 181138128u);
    EXPECT_EQ(header.screenshot.width, 256u);
    EXPECT_EQ(header.screenshot.height, 144u);
    EXPECT_EQ(header.screenshot.rgb.size(), 256u * 144u * 3u);

    const SaveGameStructure& structure = *reading.structure;
    EXPECT_EQ(structure.plugins.size(), 28u);
    EXPECT_EQ(structure.formIdArrayOffset, 2379783u);
    EXPECT_EQ(structure.changeRecordCount, 35903u);
    EXPECT_EQ(structure.firstChangeRecordOffset, 118856u);
    EXPECT_EQ(structure.changeRecordsEnd, 2379777u);
    EXPECT_EQ(structure.player.dataBegin, 135336u);
    EXPECT_EQ(structure.player.dataEnd, 146497u);
    EXPECT_EQ(structure.player.type, 50);
    EXPECT_EQ(structure.player.faceBlockOffset, std::optional<std::uint64_t>(kRealSaveFaceBlockOffset));
    EXPECT_EQ(structure.player.raceFormId, std::optional<std::uint32_t>(0x00023FE9));
    EXPECT_EQ(structure.player.hairFormId, std::optional<std::uint32_t>(0x00064F36));
    EXPECT_EQ(structure.player.eyesFormId, std::optional<std::uint32_t>(0x0003E91E));
}

}  // namespace kestrova
