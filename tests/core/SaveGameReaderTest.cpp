// A save game read as the game writes it: the header with its screenshot, the
// plugins, and the walk through the global data and the change records to the
// player's record.
#include "core/SaveGameReader.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "core/GameText.h"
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

class RealSaveHeaderTest : public testing::TestWithParam<RealSave> {};

// The header holds the texts in the game's code page; read from it, they are
// the texts of the player's game.
TEST_P(RealSaveHeaderTest, NamesItsPlayerLevelAndLocation) {
    TempDir dir;
    const std::optional<SaveGameHeader> header = ReadHeaderOf(CopyOfRealSave(dir, GetParam()));
    ASSERT_TRUE(header);
    EXPECT_EQ(FromGameText(header->playerName), GetParam().player);
    EXPECT_EQ(header->playerLevel, GetParam().level);
    EXPECT_EQ(FromGameText(header->location), GetParam().location);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveHeaderTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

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

// The header's bytes are Windows-1252, here the game's code page (on Windows
// the system's ANSI code page, which the test needs to be that one): the
// reader keeps them as they are, and they read as the game means them.
TEST(SaveGameReaderTest, TextsAreKeptInTheGamesCodePage) {
#ifdef _WIN32
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    TempDir dir;
    SaveGameSpec spec;
    spec.playerName = "J\xF6rg \x8Ale\x81";
    spec.location = "Herzzerrei\xDF" "ende Hallen";
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    const std::optional<SaveGameHeader> header = ReadHeaderOf(dir.Path("save.ess"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->playerName, spec.playerName);
    EXPECT_EQ(header->location, spec.location);
    EXPECT_EQ(FromGameText(header->playerName), "J\u00f6rg \u0160le\ufffd");
    EXPECT_EQ(FromGameText(header->location), "Herzzerrei\u00dfende Hallen");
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
    const SaveGameReading reading = ReadSaveGameOf(CopyOfRealSave(dir, KherosSave()));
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
    EXPECT_EQ(structure.player.faceBlockOffset, std::optional<std::uint64_t>(KherosSave().faceBlockOffset));
    EXPECT_EQ(structure.player.raceFormId, std::optional<std::uint32_t>(0x00023FE9));
    EXPECT_EQ(structure.player.hairFormId, std::optional<std::uint32_t>(0x00064F36));
    EXPECT_EQ(structure.player.eyesFormId, std::optional<std::uint32_t>(0x0003E91E));
}

}  // namespace kestrova
