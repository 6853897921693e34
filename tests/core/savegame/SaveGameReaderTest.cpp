// A save game read as the game writes it: the header with its screenshot, the
// plugins, and the walk through the global data and the change records to the
// player's record.
#include "core/savegame/SaveGameReader.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// A file that cannot be opened throws, which googletest reports as a failure. An empty result
// therefore means that the reader refused the header, and the tests that expect no header cannot
// pass because a file is missing.
std::optional<SaveGameHeader> ReadHeaderOf(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) throw std::runtime_error("cannot open " + path);
    return ReadSaveGameHeader(file);
}

// Throws like ReadHeaderOf, so a reading without a structure comes from the file's contents and
// not from a failed open.
SaveGameReading ReadSaveGameOf(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) throw std::runtime_error("cannot open " + path);
    return ReadSaveGame(file);
}

// Each call writes over the same save.ess. Tests may still compare several readings afterwards,
// because a reading holds its own values and the file is closed on return.
SaveGameReading ReadBytes(const TempDir& dir, const Bytes& bytes) {
    WriteFileBytes(dir.Path("save.ess"), bytes);
    return ReadSaveGameOf(dir.Path("save.ess"));
}

// Reads four bytes with the lowest first: 48 B0 01 00 gives 0x0001B048, or 110664. The top byte is
// widened before its shift, since a byte of 0x80 or more shifted by 24 does not fit a signed int.
// Access through at() throws when a test's offset lies outside the bytes.
std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16) |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

// The eight fields are compared as one list, so a failure shows both times whole. The initialisers
// in the tests follow the same order, with the day of the week before the day: {2022, 6, 4, 2,
// ...} is weekday 4 and the second day of the month.
void ExpectTime(const SaveGameTime& time, const SaveGameTime& expected) {
    EXPECT_EQ(std::vector<int>({time.year, time.month, time.dayOfWeek, time.day, time.hour, time.minute, time.second,
                                time.milliseconds}),
              std::vector<int>({expected.year, expected.month, expected.dayOfWeek, expected.day, expected.hour,
                                expected.minute, expected.second, expected.milliseconds}));
}

// Where the header ends: the size's field ends at 38 and counts from there.
std::size_t HeaderEnd(const Bytes& save) { return 38 + U32At(save, 34); }

}  // namespace

// One test for each entry of RealSaves(), which also holds the values expected of it.
class RealSaveHeaderTest : public testing::TestWithParam<RealSave> {};

// The header holds the texts in the game's code page; read from it, they are
// the texts of the player's game.
TEST_P(RealSaveHeaderTest, NamesItsPlayerLevelAndLocation) {
    TempDir dir;
    // The save is read from a copy in the temporary folder, so the test data itself is not opened
    // by the reader.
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
    // The two bytes of the level differ, so a reader that swapped them or dropped the upper one
    // would give another number.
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
    // FromGameText follows the system's code page on Windows. Under another one the same bytes
    // would mean other letters and the last two expectations would fail without any fault in the
    // reader.
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
#endif
    TempDir dir;
    SaveGameSpec spec;
    // F6 and 8A are letters in Windows-1252, while 81 has no character there: it must stay in the
    // header's text as it is and becomes U+FFFD when converted.
    spec.playerName = "J\xF6rg \x8Ale\x81";
    // The literal is split because a hex escape takes every hex digit that follows. Unsplit, the
    // "e" of "ende" would be read as part of the escape.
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
    // The cuts fall after 12 bytes, three bytes into the name's field, between the two bytes of
    // the level, and five bytes past the level. Each one leaves a field unfinished, and the header
    // must then be refused whole and not returned half filled.
    for (std::size_t length : {std::size_t{12}, kSaveNameOffset + 3, nameEnd + 1, nameEnd + 2 + 5}) {
        SCOPED_TRACE(length);
        WriteFileBytes(dir.Path("cut.ess"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(ReadHeaderOf(dir.Path("cut.ess")));
    }
}

// The figures are fixed numbers and not taken from a builder, so a mistake shared by the reader
// and the fixture's writer would show here.
TEST(SaveGameReaderTest, RealSaveGameGivesEveryFieldOfItsStructure) {
    TempDir dir;
    const std::string path = CopyOfRealSave(dir, KherosSave());
    const SaveGameReading reading = ReadSaveGameOf(path);
    // Both optionals are dereferenced below. ASSERT ends the test when one is empty, and the
    // reader's own reason is printed.
    ASSERT_TRUE(reading.header);
    ASSERT_TRUE(reading.structure) << reading.problem;
    EXPECT_EQ(reading.problem, "");
    const SaveGameHeader& header = *reading.header;
    EXPECT_EQ(header.majorVersion, 0);
    EXPECT_EQ(header.minorVersion, 125);
    ExpectTime(header.executableTime, {2022, 6, 4, 2, 5, 3, 52, 2});
    EXPECT_EQ(header.headerVersion, 125u);
    // The size counts from offset 38, so the header ends at 38 + 110664 = 110702. The pixels begin
    // at 110 and take 256 * 144 * 3 = 110592 bytes, which ends at the same place.
    EXPECT_EQ(header.headerSize, 110664u);
    EXPECT_EQ(header.saveNumber, 325u);
    EXPECT_EQ(header.playerName, "Kheros");
    EXPECT_EQ(header.playerLevel, 16);
    EXPECT_EQ(header.location, "Bruma Fighters Guild");
    EXPECT_FLOAT_EQ(header.gameDays, 107.214417f);
    EXPECT_EQ(header.gameTicks, 181138128u);
    ExpectTime(header.saveTime, {2022, 6, 5, 10, 3, 30, 46, 927});
    EXPECT_EQ(header.screenshot.width, 256u);
    EXPECT_EQ(header.screenshot.height, 144u);
    const Bytes file = ReadFileBytes(path);
    // The pixels follow the size, width and height at offset 98.
    EXPECT_EQ(header.screenshot.rgb, Bytes(file.begin() + 110, file.begin() + 110 + 256 * 144 * 3));

    const SaveGameStructure& structure = *reading.structure;
    ASSERT_EQ(structure.plugins.size(), 28u);
    EXPECT_EQ(structure.plugins.front(), "Oblivion.esm");
    EXPECT_EQ(structure.plugins.back(), "Dynamic Map.esp");
    // The array begins six bytes after changeRecordsEnd: 2379783 - 2379777 = 6. The temporary
    // effects lie between the two, and in a built save the damage tests below find their size
    // field at that same distance before the array.
    EXPECT_EQ(structure.formIdArrayOffset, 2379783u);
    EXPECT_EQ(structure.formIdCount, 15346u);
    EXPECT_EQ(structure.changeRecordCount, 35903u);
    // The player's data begins at 135336, well behind this first record, so the walk has to step
    // over other records by their stored sizes to reach it.
    EXPECT_EQ(structure.firstChangeRecordOffset, 118856u);
    EXPECT_EQ(structure.changeRecordsEnd, 2379777u);
    EXPECT_EQ(structure.player.dataBegin, 135336u);
    EXPECT_EQ(structure.player.dataEnd, 146497u);
    EXPECT_EQ(structure.player.type, 50);
    // The fields that depend on finding the face block are optional. Comparing them with a filled
    // optional makes an empty one a plain failure and not a bad access.
    EXPECT_EQ(structure.player.faceBlockOffset, std::optional<std::uint64_t>(KherosSave().faceBlockOffset));
    EXPECT_EQ(structure.player.raceFormId, std::optional<std::uint32_t>(0x00023FE9));  // Argonian
    EXPECT_EQ(structure.player.hairFormId, std::optional<std::uint32_t>(0x00064F36));
    EXPECT_EQ(structure.player.eyesFormId, std::optional<std::uint32_t>(0x0003E91E));
}

// The texts are in two encodings. The file name is UTF-8, as in "Gef\xC3\xA4ngnis", while the
// location keeps the save's own bytes, "Gef\xE4ngnis", because the reader hands texts on
// unconverted.
struct GermanSave {
    const char* file;
    const char* player;
    std::uint16_t level;
    const char* location;  // Windows-1252, as the file holds it
    std::size_t plugins;
    std::uint64_t recordBegin, recordEnd, faceBlock;
    std::uint32_t race;
};

// googletest finds this by its name and prints the player for a parameter. Without it the struct
// would be printed as raw bytes, pointers included.
void PrintTo(const GermanSave& save, std::ostream* out) { *out << save.player; }

class GermanSaveTest : public testing::TestWithParam<GermanSave> {};

// The saves of the game's German edition, in tests/data/german, with what an
// independent parse of their whole structure found.
TEST_P(GermanSaveTest, GivesThePlayerTheRecordAndTheRaceThatAParseOfTheWholeFileFound) {
    const GermanSave& expected = GetParam();
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    // The save is copied under a plain name, so the reader opens an ASCII file name whatever
    // letters the original's name holds.
    WriteFileBytes(path, ReadFileBytes(std::string(KESTROVA_SOURCE_DIR) + "/tests/data/german/" + expected.file));
    const SaveGameReading reading = ReadSaveGameOf(path);
    ASSERT_TRUE(reading.header);
    ASSERT_TRUE(reading.structure) << reading.problem;
    EXPECT_EQ(reading.header->playerName, expected.player);
    EXPECT_EQ(reading.header->playerLevel, expected.level);
    EXPECT_EQ(reading.header->location, expected.location);
    EXPECT_EQ(reading.structure->plugins.size(), expected.plugins);
    EXPECT_EQ(reading.structure->player.dataBegin, expected.recordBegin);
    EXPECT_EQ(reading.structure->player.dataEnd, expected.recordEnd);
    EXPECT_EQ(reading.structure->player.faceBlockOffset, std::optional<std::uint64_t>(expected.faceBlock));
    EXPECT_EQ(reading.structure->player.raceFormId, std::optional<std::uint32_t>(expected.race));
}

// The rows can be checked against each other: in these four the face block begins 551 bytes plus
// the name's length before the record's end. For "Test" that is 126378 - 125823 = 555, for
// "Dunkel" 129735 - 129178 = 557.
INSTANTIATE_TEST_SUITE_P(
    Saves, GermanSaveTest,
    testing::Values(GermanSave{"Save 1 - Test - Stadt-Insel, Level 1, Playing Time 00.28.58.ess", "Test", 1,
                               "Stadt-Insel", 3, 122524, 126378, 125823, 0x00000D43},
                    GermanSave{
                        "Save 3 - Da Fette Oasch - Kaiserliches Gef\xC3\xA4ngnis, Level 1, Playing Time 00.02.29.ess",
                        "Da Fette Oasch", 1, "Kaiserliches Gef\xE4ngnis", 3, 156382, 159416, 158851, 0x00019204},
                    GermanSave{"Save 3 - Dunkel - Balmora, Kriegergilde, Level 1, Playing Time 00.31.39.ess", "Dunkel",
                               1, "Balmora, Kriegergilde", 34, 125985, 129735, 129178, 0x000191C1},
                    GermanSave{"Save 2 - Super Saiyajin - Skingrad, Level 3, Playing Time 07.58.54.ess",
                               "Super Saiyajin", 3, "Skingrad", 39, 131572, 137364, 136799, 0x000224FD}),
    [](const testing::TestParamInfo<GermanSave>& info) {
        // A test's name may hold letters, digits and underscores, so the spaces are dropped: "Da
        // Fette Oasch" becomes "DaFetteOasch". The results must stay different from each other, or
        // googletest refuses the suite. The cast is needed because isalnum is undefined for
        // negative values of char.
        std::string name;
        for (const char c : std::string(info.param.player))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

TEST(SaveGameReaderTest, BuiltSaveGameGivesEveryFieldItWasBuiltWith) {
    TempDir dir;
    SaveGameSpec spec;
    // All four bytes differ, so a wrong byte order cannot go unnoticed.
    spec.saveNumber = 0x01020304;
    // 3.75 is exact in binary, which lets the test compare with EXPECT_EQ where the real save's
    // value needs EXPECT_FLOAT_EQ.
    spec.gameDays = 3.75f;
    spec.gameTicks = 987654321;
    spec.saveTime = {2007, 11, 5, 23, 22, 59, 58, 999};
    // The sides differ, so a swapped width and height would show.
    spec.screenshotWidth = 40;
    spec.screenshotHeight = 25;
    spec.plugins = {"Oblivion.esm", "DLCShiveringIsles.esp", "Kestrova's Hearth.esp"};
    spec.raceFormId = 0x00023FE9;
    spec.hairFormId = 0x00064F36;
    spec.eyesFormId = 0xFF000123;
    // These put the player's name, and things like it, at other places of the save. One of the
    // spells bears exactly the default player's name, "Kestrova Tern". The reader has to come to
    // the player's record by the structure and not by the first match of the name.
    spec.namesakeCount = 2;
    spec.decoyCount = 1;
    spec.createdSpells = {"Kestrova Tern", "Fire Bite"};
    const SaveGameImage image = BuildSaveGame(spec);
    const SaveGameReading reading = ReadBytes(dir, image.bytes);
    ASSERT_TRUE(reading.header);
    ASSERT_TRUE(reading.structure) << reading.problem;

    const SaveGameHeader& header = *reading.header;
    EXPECT_EQ(header.saveNumber, spec.saveNumber);
    EXPECT_EQ(header.playerName, spec.playerName);
    EXPECT_EQ(header.gameDays, spec.gameDays);
    EXPECT_EQ(header.gameTicks, spec.gameTicks);
    ExpectTime(header.saveTime, spec.saveTime);
    EXPECT_EQ(header.headerSize + 38, HeaderEnd(image.bytes));
    EXPECT_EQ(header.screenshot.width, 40u);
    EXPECT_EQ(header.screenshot.height, 25u);
    EXPECT_EQ(header.screenshot.rgb, ScreenshotPixels(40, 25));

    const SaveGameStructure& structure = *reading.structure;
    EXPECT_EQ(structure.plugins, spec.plugins);
    // The image holds the offsets the builder noted while writing, so the reader's walk is checked
    // against where each part was really put.
    EXPECT_EQ(structure.formIdArrayOffset, image.formIdArrayOffset);
    EXPECT_EQ(structure.changeRecordCount, image.changeRecordCount);
    EXPECT_EQ(structure.firstChangeRecordOffset, image.firstChangeRecordOffset);
    EXPECT_EQ(structure.player.dataBegin, image.playerDataBegin);
    EXPECT_EQ(structure.player.dataEnd, image.playerDataEnd);
    EXPECT_EQ(structure.player.type, kSavePlayerRecordType);
    EXPECT_EQ(structure.player.faceBlockOffset, std::optional<std::uint64_t>(image.faceBlockOffset));
    EXPECT_EQ(structure.player.raceFormId, std::optional<std::uint32_t>(spec.raceFormId));
    EXPECT_EQ(structure.player.hairFormId, std::optional<std::uint32_t>(spec.hairFormId));
    EXPECT_EQ(structure.player.eyesFormId, std::optional<std::uint32_t>(spec.eyesFormId));
}

TEST(SaveGameReaderTest, HeaderIsReadWhateverFollowsIt) {
    TempDir dir;
    Bytes save = BuildSaveGame().bytes;
    // The save is cut right behind the header and filled with 0xEE. Read as plugins, that is a
    // count of 238 and names of 238 bytes each, far more than the 3000 bytes hold. The header must
    // come through all the same, and the reading must give a reason for the absent structure.
    save.resize(HeaderEnd(save));
    save.insert(save.end(), 3000, 0xEE);
    WriteFileBytes(dir.Path("save.ess"), save);
    const std::optional<SaveGameHeader> header = ReadHeaderOf(dir.Path("save.ess"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->playerName, "Kestrova Tern");
    const SaveGameReading reading = ReadSaveGameOf(dir.Path("save.ess"));
    EXPECT_TRUE(reading.header);
    EXPECT_FALSE(reading.structure);
    EXPECT_NE(reading.problem, "");
}

TEST(SaveGameReaderTest, PlayersRecordWithoutAStoredCopyOfTheNameHasNoFaceBlockAndNoLooks) {
    TempDir dir;
    SaveGameImage image = BuildSaveGame();
    // The length counts the name's 13 letters and its zero, so 14 becomes 78 and the copy is no
    // longer recognised. No byte is added or removed, so the walk through the records still
    // succeeds and just the four optional fields stay empty.
    image.bytes[image.faceNameOffset - 1] ^= 0x40;  // the copy's length byte
    const SaveGameReading reading = ReadBytes(dir, image.bytes);
    ASSERT_TRUE(reading.structure) << reading.problem;
    EXPECT_EQ(reading.structure->player.dataBegin, image.playerDataBegin);
    EXPECT_FALSE(reading.structure->player.faceBlockOffset);
    EXPECT_FALSE(reading.structure->player.raceFormId);
    EXPECT_FALSE(reading.structure->player.hairFormId);
    EXPECT_FALSE(reading.structure->player.eyesFormId);
}

TEST(SaveGameReaderTest, ScreenshotsUpTo1024PixelsASideAreRead) {
    TempDir dir;
    // Both ends of the allowed range and the first value past it. A side of 0 is valid and gives
    // no pixels; 1024 by 1 gives 3072 bytes; 1025 loses the header, and the structure with it.
    for (const std::uint32_t side : {0u, 1u, 1024u, 1025u}) {
        SCOPED_TRACE(side);
        SaveGameSpec spec;
        spec.screenshotWidth = side;
        spec.screenshotHeight = 1;
        // Each side is tried as width and as height with the other at 1, so a limit kept for one
        // of them alone would not pass.
        const SaveGameReading wide = ReadBytes(dir, BuildSaveGame(spec).bytes);
        spec.screenshotWidth = 1;
        spec.screenshotHeight = side;
        const SaveGameReading tall = ReadBytes(dir, BuildSaveGame(spec).bytes);
        for (const SaveGameReading* reading : {&wide, &tall}) {
            EXPECT_EQ(reading->header.has_value(), side <= 1024);
            EXPECT_EQ(reading->structure.has_value(), side <= 1024);
            if (reading->header) {
                EXPECT_EQ(reading->header->screenshot.rgb.size(), side * 3);
            }
        }
    }
}

// ---- Sizes and counts that lie -------------------------------------------------

struct Damage {
    // Serves as the test's name too, so it must be unique and hold no spaces or punctuation.
    const char* what;
    // False where the damage lies in the header itself. True where it lies behind it: the header
    // must then still be given, and the structure alone is refused.
    bool headerReadable;
    // Changes the bytes in place. The image passed along is the undamaged save's, so its offsets
    // still tell where each field was built.
    std::function<void(Bytes&, const SaveGameImage&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

// The sum wraps at 32 bits, so a change of -1 works on the unsigned field as well.
void AddU32(Bytes& bytes, std::size_t at, std::int64_t change) {
    PutU32(bytes, at, static_cast<std::uint32_t>(U32At(bytes, at) + change));
}

// Works on both bytes together so that a carry reaches the upper one: FF 01 plus 1 is 0x0200 and
// is stored as 00 02.
void AddU16(Bytes& bytes, std::size_t at, int change) {
    const auto value = static_cast<std::uint16_t>((bytes.at(at) | bytes.at(at + 1) << 8) + change);
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

class DamagedSaveTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSaveTest, GivesNoStructureAndSaysWhy) {
    const Damage& damage = GetParam();
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.createdSpells = {"Fire Bite"};
    const SaveGameImage image = BuildSaveGame(spec);
    // The damage goes to a copy, since apply needs the image as it was built.
    Bytes damaged = image.bytes;
    damage.apply(damaged, image);
    TempDir dir;
    const SaveGameReading reading = ReadBytes(dir, damaged);
    // The header must be given or refused alike by the whole reading here and by the header's
    // reader alone at the end.
    EXPECT_EQ(reading.header.has_value(), damage.headerReadable);
    EXPECT_FALSE(reading.structure);
    EXPECT_NE(reading.problem, "");
    WriteFileBytes(dir.Path("save.ess"), damaged);
    EXPECT_EQ(ReadHeaderOf(dir.Path("save.ess")).has_value(), damage.headerReadable);
}

// The offsets of the global data's fields, from its start: the array's offset,
// the records' count, 32 bytes of the player's place, then the globals' count.
constexpr std::size_t kGlobalCountField = 40;
// The screenshot's size, width and height, before the default 16 × 9 pixels.
constexpr std::size_t kScreenshotFields = 12;
// Three bytes a pixel, 432 in all. The pixels close the header, so the rows count back from its
// end: the size lies at 444 bytes before it, the width at 440 and the height at 436.
constexpr std::size_t kPixels = 16 * 9 * 3;

// The first seven rows damage the header and lose it; the others leave it readable. Many lies are
// off by a single one, which stays inside the file and can be caught just by checking that
// neighbouring parts meet exactly. The huge values would lead past the file's end or to enormous
// sizes if they were believed.
INSTANTIATE_TEST_SUITE_P(
    Lies, DamagedSaveTest,
    testing::Values(
        Damage{"NoSignature", false, [](Bytes& b, const SaveGameImage&) { b[0] = 't'; }},
        Damage{"HeaderSizeOneTooLarge", false, [](Bytes& b, const SaveGameImage&) { AddU32(b, 34, 1); }},
        Damage{"HeaderSizeOneTooSmall", false, [](Bytes& b, const SaveGameImage&) { AddU32(b, 34, -1); }},
        Damage{"HeaderSizePastTheEnd", false, [](Bytes& b, const SaveGameImage&) { PutU32(b, 34, 0xFFFFFFF0u); }},
        Damage{"ScreenshotSizeDisagreesWithItsWidthAndHeight", false,
               [](Bytes& b, const SaveGameImage&) { AddU32(b, HeaderEnd(b) - kPixels - kScreenshotFields, 3); }},
        Damage{"ScreenshotWidthLargerThanItsSize", false,
               [](Bytes& b, const SaveGameImage&) { AddU32(b, HeaderEnd(b) - kPixels - 8, 1); }},
        Damage{"ScreenshotHeightHuge", false,
               [](Bytes& b, const SaveGameImage&) { PutU32(b, HeaderEnd(b) - kPixels - 4, 0x40000000); }},
        Damage{"PluginCountOneTooLarge", true, [](Bytes& b, const SaveGameImage&) { ++b[HeaderEnd(b)]; }},
        Damage{"PluginNameRunningPastTheEnd", true, [](Bytes& b, const SaveGameImage&) { b[HeaderEnd(b) + 1] = 0xFF; }},
        Damage{"FormIdArrayOffsetOneTooLarge", true,
               [](Bytes& b, const SaveGameImage& i) { AddU32(b, i.globalDataOffset, 1); }},
        Damage{"FormIdArrayOffsetOneTooSmall", true,
               [](Bytes& b, const SaveGameImage& i) { AddU32(b, i.globalDataOffset, -1); }},
        Damage{"FormIdArrayOffsetPastTheEnd", true,
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset, 0xFFFFFFFFu); }},
        Damage{"FormIdArrayOffsetInsideTheGlobalData", true,
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset, 100); }},
        Damage{"ChangeRecordCountOneTooLarge", true,
               [](Bytes& b, const SaveGameImage& i) { AddU32(b, i.globalDataOffset + 4, 1); }},
        Damage{"ChangeRecordCountOneTooSmall", true,
               [](Bytes& b, const SaveGameImage& i) { AddU32(b, i.globalDataOffset + 4, -1); }},
        Damage{"ChangeRecordCountHuge", true,
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset + 4, 0xFFFFFFFFu); }},
        Damage{"GlobalsCountHuge", true,
               [](Bytes& b, const SaveGameImage& i) { AddU16(b, i.globalDataOffset + kGlobalCountField, 0x7000); }},
        Damage{"DeathCountsDisagreeWithTheirSize", true,
               [](Bytes& b, const SaveGameImage& i) {
                   // Past the globals' count of 2 bytes, 16 bytes of globals and a 2-byte size
                   // lies the number of death counts, 60 bytes into the global data. It grows by
                   // one while the size before it stays.
                   AddU32(b, i.globalDataOffset + kGlobalCountField + 2 + 16 + 2, 1);
               }},
        Damage{"PlayersRecordOneByteLonger", true,
               [](Bytes& b, const SaveGameImage& i) { AddU16(b, i.playerRecordOffset + 10, 1); }},
        Damage{"PlayersRecordOneByteShorter", true,
               [](Bytes& b, const SaveGameImage& i) { AddU16(b, i.playerRecordOffset + 10, -1); }},
        Damage{"NoRecordOfThePlayer", true,
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.playerRecordOffset, 0x00000015); }},
        Damage{"TwoRecordsOfThePlayer", true,
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.firstChangeRecordOffset, kSavePlayerFormId); }},
        Damage{"TemporaryEffectsOneByteLonger", true,
               [](Bytes& b, const SaveGameImage& i) { AddU32(b, i.formIdArrayOffset - 6, 1); }},
        Damage{"FormIdCountOneTooLarge", true,
               [](Bytes& b, const SaveGameImage& i) { AddU32(b, i.formIdArrayOffset, 1); }},
        Damage{"FormIdCountHuge", true,
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.formIdArrayOffset, 0x40000000); }},
        Damage{"WorldSpaceCountOneTooLarge", true, [](Bytes& b, const SaveGameImage&) { AddU32(b, b.size() - 12, 1); }},
        Damage{"AByteMoreAtTheEnd", true, [](Bytes& b, const SaveGameImage&) { b.push_back(0); }},
        Damage{"CutInsideTheFormIdArray", true,
               [](Bytes& b, const SaveGameImage& i) { b.resize(i.formIdArrayOffset + 10); }},
        Damage{"CutInsideThePlayersRecord", true,
               [](Bytes& b, const SaveGameImage& i) { b.resize(i.faceBlockOffset + 100); }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

TEST(SaveGameReaderTest, FileCutAnywhereGivesNoStructure) {
    TempDir dir;
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.createdSpells = {"Fire Bite"};
    const Bytes whole = BuildSaveGame(spec).bytes;
    const std::size_t headerEnd = HeaderEnd(whole);
    // A step of 5 puts a cut into every run of five or more bytes. The whole length is left out,
    // since the uncut save does have a structure.
    for (std::size_t length = 0; length < whole.size(); length += 5) {
        SCOPED_TRACE(length);
        const SaveGameReading reading = ReadBytes(dir, CutFile(whole, length));
        // The header depends on its own bytes alone: a cut exactly at its end still gives it, one
        // byte less does not.
        EXPECT_EQ(reading.header.has_value(), length >= headerEnd);
        EXPECT_FALSE(reading.structure);
    }
}

}  // namespace kestrova
