// Kheros's real save game reshaped at every edge of the reader's buffer:
// screenshots and player's records on each side of 32 and 64 KiB. Each is read
// whole (header, screenshot, structure, the player's record and race) and
// converted exactly: the face block written where it lies, no other byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/conversion/Conversion.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/ReshapedRealSave.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Each parameter brings a whole save together with the offsets and pixels that belong to it, so
// the tests compare with those and work out no position of their own.
class ReshapedRealSaveTest : public testing::TestWithParam<ReshapedSave> {
protected:
    // The reader and the conversion both work on files, so the bytes go to disk first. googletest
    // builds a new fixture, and with it a new folder, for each test and parameter: a conversion
    // may rewrite its file without touching what another test reads.
    std::string Written() const {
        const std::string path = dir.Path("Save325Kheros.ess");
        WriteFileBytes(path, GetParam().bytes);
        return path;
    }

    TempDir dir;
};

TEST_P(ReshapedRealSaveTest, IsReadWholeWithItsScreenshotAndThePlayersRecordAndRace) {
    const ReshapedSave& save = GetParam();
    CMyFile file;
    ASSERT_TRUE(file.Open(Written(), CMyFile::Mode::Read));
    // The header is read first and the whole save then through the same open file, so the second
    // read has to work from wherever the first one left the file. The loop below holds both
    // headers to the same values.
    const std::optional<SaveGameHeader> header = ReadSaveGameHeader(file);
    const SaveGameReading reading = ReadSaveGame(file);
    for (const std::optional<SaveGameHeader>& read : {header, reading.header}) {
        ASSERT_TRUE(read);
        EXPECT_EQ(read->playerName, "Kheros");
        EXPECT_EQ(read->location, "Bruma Fighters Guild");
        EXPECT_EQ(read->saveNumber, 325u);
        EXPECT_EQ(read->screenshot.width, save.width);
        EXPECT_EQ(read->screenshot.height, save.height);
        EXPECT_EQ(read->screenshot.rgb, save.pixels);
    }
    ASSERT_TRUE(reading.structure) << reading.problem;
    const SavePlayerRecord& player = reading.structure->player;
    EXPECT_EQ(reading.structure->plugins.size(), KherosSave().pluginCount);
    EXPECT_EQ(player.dataBegin, save.recordBegin);
    EXPECT_EQ(player.dataEnd, save.recordEnd);
    EXPECT_EQ(player.faceBlockOffset, save.faceBlockOffset);
    EXPECT_EQ(player.raceFormId, KherosSave().raceFormId);
}

TEST_P(ReshapedRealSaveTest, ConversionChangesThePlayersFaceBlockAloneAndBacksUpTheSaveAsItWas) {
    const ReshapedSave& save = GetParam();
    const std::string path = Written();
    SaveGameImage image;
    image.bytes = save.bytes;
    image.faceBlockOffset = save.faceBlockOffset;
    FaceValues saveFace{};
    // The face is taken from the bytes before the conversion, since the file at path is rewritten
    // by it.
    std::memcpy(saveFace.data(), save.bytes.data() + save.faceBlockOffset, sizeof saveFace);
    const FaceValues faceGen = FaceGenValuesOf(SampleCoefficients(4));
    const FaceValues race = SampleRaceValues(7);

    NoBackupQuestions questions;
    const ConversionResult result = ConvertSaveGame(path, faceGen, race, BlendMode::ForceFaceGen,
                                                    BlendMode::AllowRacial, NameAloneSearch::Refused, questions);

    ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failedFile << ": " << result.failureReason;
    const FaceValues expected = BlendedFace(saveFace, faceGen, race, BlendMode::ForceFaceGen, BlendMode::AllowRacial);
    // If the blend came out equal to the face already stored, a conversion that wrote nothing
    // would pass the comparison below.
    ASSERT_NE(expected, saveFace);
    // Comparing whole files shows both halves of the rule at once: the new face lies at its
    // offset, and every other byte and the length are as before.
    EXPECT_EQ(ReadFileBytes(path), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(path + ".kstrv_bak"), save.bytes);
}

INSTANTIATE_TEST_SUITE_P(AtTheBuffersEdges, ReshapedRealSaveTest, testing::ValuesIn(ReshapedKherosSaves()),
                         [](const testing::TestParamInfo<ReshapedSave>& info) { return info.param.name; });

}  // namespace

}  // namespace kestrova
