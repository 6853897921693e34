// What the save game reader tells of a structure it cannot read, word for
// word, where two reasons lie close together (the wrong one would send the
// user to the wrong part of the file); and the player's references at the
// edges of the form ID array.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

SaveGameReading ReadBytes(const Bytes& bytes) {
    TempDir dir;
    WriteFileBytes(dir.Path("save.ess"), bytes);
    CMyFile file;
    if (!file.Open(dir.Path("save.ess"), CMyFile::Mode::Read)) throw std::runtime_error("cannot open the save");
    return ReadSaveGame(file);
}

std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16) |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

void PutU16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

std::size_t HeaderEnd(const Bytes& save) { return 38 + U32At(save, 34); }

// The temporary effects (a size of 2, two bytes) lie between the last change
// record and the form ID array.
constexpr std::size_t kEffectsSize = 6;
// The last record is the trailer's: 32 bytes of data after its 12-byte header.
constexpr std::size_t kTrailerRecord = 12 + 32;
// The regions close the global data: their size, their count, one region.
constexpr std::size_t kRegionsBlock = 2 + 2 + 8;

const char kNotASave[] = "it is no save game";
const char kHeader[] = "its header is not readable";
const char kPluginsEnd[] = "the plugin list ends early";
const char kGlobalData[] = "the global data does not add up";
const char kPastArray[] = "the change records run past the form ID array";
const char kArrayPastEnd[] = "the form ID array runs past the end of the file";

struct Reason {
    const char* what;
    std::function<void(Bytes&, const SaveGameImage&)> apply;
    const char* problem;
};

void PrintTo(const Reason& reason, std::ostream* out) { *out << reason.what; }

class SaveGameReasonTest : public testing::TestWithParam<Reason> {};

TEST_P(SaveGameReasonTest, TellsTheReasonOfThePartThatDoesNotAddUp) {
    const SaveGameImage image = BuildSaveGame();
    Bytes damaged = image.bytes;
    GetParam().apply(damaged, image);
    const SaveGameReading reading = ReadBytes(damaged);
    EXPECT_FALSE(reading.structure);
    EXPECT_EQ(reading.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SaveGameReasonTest,
    testing::Values(
        Reason{"SignaturesLastByteChanged", [](Bytes& b, const SaveGameImage&) { b[11] = 'F'; }, kNotASave},
        Reason{"CutInsideTheHeader", [](Bytes& b, const SaveGameImage&) { b.resize(30); }, kHeader},
        Reason{"CutInsideThePluginNames", [](Bytes& b, const SaveGameImage&) { b.resize(HeaderEnd(b) + 4); },
               kPluginsEnd},
        Reason{"RegionsCountDisagreeingWithTheirSize",
               [](Bytes& b, const SaveGameImage& i) { PutU16(b, i.firstChangeRecordOffset - kRegionsBlock + 2, 2); },
               kGlobalData},
        Reason{"FormIdArrayOffsetJustBeforeTheChangeRecords",
               [](Bytes& b, const SaveGameImage& i) {
                   PutU32(b, i.globalDataOffset, static_cast<std::uint32_t>(i.firstChangeRecordOffset - 1));
               },
               kGlobalData},
        Reason{"FormIdArrayOffsetInsideTheGlobalData",
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset, 100); }, kGlobalData},
        Reason{"ChangeRecordCountOneTooLarge",
               [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset + 4, i.changeRecordCount + 1); },
               kPastArray},
        // The file ends inside the header of a record that would begin past
        // the limit already: the record, not the file, is what is wrong.
        Reason{"ExtraRecordsHeaderPastTheLimitAndTheEndOfTheFile",
               [](Bytes& b, const SaveGameImage& i) {
                   const std::size_t end = i.formIdArrayOffset - kEffectsSize + 8;
                   PutU32(b, i.globalDataOffset, static_cast<std::uint32_t>(end));
                   PutU32(b, i.globalDataOffset + 4, i.changeRecordCount + 1);
                   b.resize(end);
               },
               kPastArray},
        Reason{"LastRecordsDataRunningIntoTheFormIdArray",
               [](Bytes& b, const SaveGameImage& i) {
                   PutU16(b, i.formIdArrayOffset - kEffectsSize - kTrailerRecord + 10, 32 + 3);
               },
               kPastArray},
        Reason{"PlayersRecordRunningPastTheEndOfTheFile",
               [](Bytes& b, const SaveGameImage& i) { PutU16(b, i.playerRecordOffset + 10, 0xFFFF); }, kPastArray},
        Reason{"FormIdCountLeavingNoRoomForTheWorldSpaces",
               [](Bytes& b, const SaveGameImage& i) {
                   PutU32(b, i.formIdArrayOffset, static_cast<std::uint32_t>((b.size() - i.formIdArrayOffset - 4) / 4));
               },
               kArrayPastEnd}),
    [](const testing::TestParamInfo<Reason>& info) { return std::string(info.param.what); });

// The race's reference, the first after the face block, set to reference.
SaveGameReading WithRaceReference(std::uint32_t reference, const SaveGameImage& image) {
    Bytes save = image.bytes;
    PutU32(save, image.faceBlockOffset + kSaveFaceBlockSize, reference);
    return ReadBytes(save);
}

TEST(SaveGameReferenceTest, AReferenceEqualToTheFormIdCountLiesPastTheArrayAndStandsForNothing) {
    const SaveGameImage image = BuildSaveGame();
    const std::uint32_t count = U32At(image.bytes, image.formIdArrayOffset);
    const SaveGameReading last = WithRaceReference(count - 1, image);
    ASSERT_TRUE(last.structure) << last.problem;
    EXPECT_EQ(last.structure->player.raceFormId, U32At(image.bytes, image.formIdArrayOffset + 4 * count));
    const SaveGameReading past = WithRaceReference(count, image);
    ASSERT_TRUE(past.structure) << past.problem;
    EXPECT_EQ(past.structure->player.raceFormId, std::nullopt);
    EXPECT_EQ(past.structure->player.hairFormId, SaveGameSpec{}.hairFormId);
}

TEST(SaveGameReferenceTest, AReferenceToAFormMadeInTheSaveIsThatFormsId) {
    const SaveGameImage image = BuildSaveGame();
    for (std::uint32_t reference : {0xFF000000u, 0xFF000001u, 0xFFFFFFFFu}) {
        const SaveGameReading reading = WithRaceReference(reference, image);
        ASSERT_TRUE(reading.structure) << reading.problem;
        EXPECT_EQ(reading.structure->player.raceFormId, reference);
    }
    const SaveGameReading below = WithRaceReference(0xFEFFFFFFu, image);
    ASSERT_TRUE(below.structure) << below.problem;
    EXPECT_EQ(below.structure->player.raceFormId, std::nullopt);
}

}  // namespace

}  // namespace kestrova
