// The player, level and location a save game's header gives.
#include "core/SaveGameHeader.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "core/FacePatch.h"
#include "core/MyFile.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

SaveHeaderRead ReadHeaderOf(const std::string& path, SaveGameHeader& header) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) throw std::runtime_error("cannot open " + path);
    return ReadSaveGameHeader(file, header);
}

class RealSaveHeaderTest : public testing::TestWithParam<RealSave> {};

TEST_P(RealSaveHeaderTest, NamesItsPlayerLevelAndLocationInUtf8) {
    TempDir dir;
    SaveGameHeader header;
    ASSERT_EQ(ReadHeaderOf(CopyOfRealSave(dir, GetParam()), header), SaveHeaderRead::Read);
    EXPECT_EQ(header.playerName, GetParam().player);
    EXPECT_EQ(header.playerLevel, GetParam().level);
    EXPECT_EQ(header.location, GetParam().location);
}

INSTANTIATE_TEST_SUITE_P(RealSaves, RealSaveHeaderTest, testing::ValuesIn(RealSaves()),
                         [](const testing::TestParamInfo<RealSave>& info) { return std::string(info.param.name); });

TEST(SaveGameHeaderTest, BuiltSaveGameGivesBackWhatItWasBuiltWith) {
    TempDir dir;
    SaveGameSpec spec;
    spec.playerName = "Ysolda of the Long Name";
    spec.playerLevel = 0x1234;
    spec.location = "Cloud Ruler Temple";
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    SaveGameHeader header;
    ASSERT_EQ(ReadHeaderOf(dir.Path("save.ess"), header), SaveHeaderRead::Read);
    EXPECT_EQ(header.playerName, spec.playerName);
    EXPECT_EQ(header.playerLevel, spec.playerLevel);
    EXPECT_EQ(header.location, spec.location);
}

// The header's bytes are Windows-1252, here the game's code page (on Windows
// the system's ANSI code page, which the test needs to be that one).
TEST(SaveGameHeaderTest, TextsAreReadFromTheGamesCodePage) {
#ifdef _WIN32
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    TempDir dir;
    SaveGameSpec spec;
    spec.playerName = "J\xF6rg \x8Ale\x81";
    spec.location = "Herzzerrei\xDF" "ende Hallen";
    WriteFileBytes(dir.Path("save.ess"), BuildSaveGame(spec).bytes);
    SaveGameHeader header;
    ASSERT_EQ(ReadHeaderOf(dir.Path("save.ess"), header), SaveHeaderRead::Read);
    EXPECT_EQ(header.playerName, "J\u00f6rg \u0160le\ufffd");
    EXPECT_EQ(header.location, "Herzzerrei\u00dfende Hallen");
}

TEST(SaveGameHeaderTest, FileEndingInsideTheHeaderEndsEarly) {
    TempDir dir;
    const Bytes whole = BuildSaveGame().bytes;
    const std::size_t nameEnd = kSaveNameOffset + 14;  // "Kestrova Tern" and its zero
    for (std::size_t length : {std::size_t{12}, kSaveNameOffset + 3, nameEnd + 1, nameEnd + 2 + 5}) {
        SCOPED_TRACE(length);
        WriteFileBytes(dir.Path("cut.ess"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        SaveGameHeader header;
        EXPECT_EQ(ReadHeaderOf(dir.Path("cut.ess"), header), SaveHeaderRead::EndsEarly);
    }
}

// The face patch takes a length byte of 0 for a name of 255 bytes; so does the header.
TEST(SaveGameHeaderTest, ALengthByteOfZeroIsANameOf255BytesAsThePatchReadsIt) {
    TempDir dir;
    SaveGameSpec spec;
    spec.playerName = std::string(255, 'K');
    spec.playerLevel = 31;
    const SaveGameImage image = BuildSaveGame(spec);
    ASSERT_EQ(image.bytes[kSaveLengthByteOffset], 0);
    WriteFileBytes(dir.Path("save.ess"), image.bytes);
    SaveGameHeader header;
    ASSERT_EQ(ReadHeaderOf(dir.Path("save.ess"), header), SaveHeaderRead::Read);
    EXPECT_EQ(header.nameLengthByte, 0);
    EXPECT_EQ(header.playerName, spec.playerName);
    EXPECT_EQ(header.playerLevel, 31);
    EXPECT_EQ(header.location, spec.location);

    CMyFile file;
    ASSERT_TRUE(file.Open(dir.Path("save.ess"), CMyFile::Mode::Read));
    std::uint64_t offset = 0;
    ASSERT_EQ(FindFaceBlock(file, dir.Path("save.ess"), offset), PatchResult::Found);
    EXPECT_EQ(offset, image.faceBlockOffset);
}

// The name's bytes as the length byte gives them are not a stored name: what
// follows (the level, the location) cannot be told either.
TEST(SaveGameHeaderTest, ANameThatDoesNotFitItsLengthByteIsNotTold) {
    TempDir dir;
    struct Case {
        const char* name;
        std::uint8_t lengthByte;
    };
    // "Kestrova Tern" is 13 bytes, its zero the 14th.
    const Case cases[] = {{"length byte 0 before a short name", 0},
                          {"a zero inside the name", 15},
                          {"no zero after the name", 13},
                          {"a length byte far past the name", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = BuildSaveGame().bytes;
        bytes[kSaveLengthByteOffset] = c.lengthByte;
        WriteFileBytes(dir.Path("save.ess"), bytes);
        SaveGameHeader header;
        EXPECT_EQ(ReadHeaderOf(dir.Path("save.ess"), header), SaveHeaderRead::NameUnstored);
        EXPECT_EQ(header.nameLengthByte, c.lengthByte);
        EXPECT_EQ(header.playerName, "");
    }
}

TEST(SaveGameHeaderTest, TheNameLengthIsOneLessThanItsByteIn8Bits) {
    EXPECT_EQ(PlayerNameLength(14), 13u);
    EXPECT_EQ(PlayerNameLength(1), 0u);
    EXPECT_EQ(PlayerNameLength(255), 254u);
    EXPECT_EQ(PlayerNameLength(0), 255u);
}

}  // namespace

}  // namespace kestrova
