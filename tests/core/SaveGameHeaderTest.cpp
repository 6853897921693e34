// The player, level and location a save game's header gives.
#include "core/SaveGameHeader.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "core/MyFile.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

bool ReadHeaderOf(const std::string& path, SaveGameHeader& header) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) throw std::runtime_error("cannot open " + path);
    return ReadSaveGameHeader(file, header);
}

class RealSaveHeaderTest : public testing::TestWithParam<RealSave> {};

TEST_P(RealSaveHeaderTest, NamesItsPlayerLevelAndLocationInUtf8) {
    TempDir dir;
    SaveGameHeader header;
    ASSERT_TRUE(ReadHeaderOf(CopyOfRealSave(dir, GetParam()), header));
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
    ASSERT_TRUE(ReadHeaderOf(dir.Path("save.ess"), header));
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
    ASSERT_TRUE(ReadHeaderOf(dir.Path("save.ess"), header));
    EXPECT_EQ(header.playerName, "J\u00f6rg \u0160le\ufffd");
    EXPECT_EQ(header.location, "Herzzerrei\u00dfende Hallen");
}

TEST(SaveGameHeaderTest, FileEndingInsideTheHeaderGivesFalse) {
    TempDir dir;
    const Bytes whole = BuildSaveGame().bytes;
    const std::size_t nameEnd = kSaveNameOffset + 14;  // "Kestrova Tern" and its zero
    for (std::size_t length : {std::size_t{12}, kSaveNameOffset + 3, nameEnd + 1, nameEnd + 2 + 5}) {
        SCOPED_TRACE(length);
        WriteFileBytes(dir.Path("cut.ess"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        SaveGameHeader header;
        EXPECT_FALSE(ReadHeaderOf(dir.Path("cut.ess"), header));
    }
}

}  // namespace

}  // namespace kestrova
