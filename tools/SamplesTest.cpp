// The sample files make a whole conversion: the face file has a texture, the
// plugin holds the custom race and the save game has a face block to write.
#include <gtest/gtest.h>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/MyFile.h"
#include "core/races/RaceLookup.h"
#include "core/savegame/SaveGameReader.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tools/Samples.h"
#include "tools/SampleScreenshot.h"

namespace kestrova {

namespace {

TEST(SamplesTest, MakeAWholeConversion) {
    TempDir dir;
    const std::vector<std::string> paths = WriteSamples(dir.Path("samples"));
    ASSERT_EQ(paths.size(), 3u);
    const std::string& face = paths[0];
    const std::string& plugin = paths[1];
    const std::string& save = paths[2];

    FaceGenData faceData;
    ASSERT_EQ(ReadFaceGenFile(face, faceData), FaceGenReadResult::ReadWithTexture);
    const Bytes texture(faceData.texture.buffer.get(), faceData.texture.buffer.get() + faceData.texture.count);
    // A JPEG picture from its first marker to its last.
    ASSERT_GE(texture.size(), 4u);
    EXPECT_EQ((Bytes{texture[0], texture[1]}), (Bytes{0xFF, 0xD8}));
    EXPECT_EQ((Bytes{texture[texture.size() - 2], texture.back()}), (Bytes{0xFF, 0xD9}));

    FaceValues race{};
    ASSERT_EQ(LoadRaceFaceValues(plugin, kSampleRaceName, race), RaceLookupResult::Loaded);
    EXPECT_NE(race, FaceValues{});

    ASSERT_EQ(CheckSaveFile(save), SaveCheckResult::Valid);
    {
        CMyFile reading;
        ASSERT_TRUE(reading.Open(save, CMyFile::Mode::Read));
        const SaveGameReading read = ReadSaveGame(reading);
        ASSERT_TRUE(read.header);
        EXPECT_TRUE(read.structure) << read.problem;
        const SaveGameScreenshot& screenshot = read.header->screenshot;
        EXPECT_EQ(screenshot.width, 256u);
        EXPECT_EQ(screenshot.height, 144u);
        EXPECT_EQ(screenshot.rgb, DrawSampleScreenshot(256, 144)) << "the landscape, for the save page's preview";
    }
    const Bytes before = ReadFileBytes(save);
    CMyFile saveFile;
    FileStatus status;
    ASSERT_TRUE(OpenSaveGame(save, saveFile, status));
    EXPECT_EQ(PatchPlayerFace(saveFile, save, status, faceData.faceGenValues, race, BlendMode::AllowRacial,
                              BlendMode::ForceFaceGen, NameAloneSearch::Allowed),
              PatchResult::Found);
    EXPECT_NE(ReadFileBytes(save), before);
}

TEST(SamplesTest, AreTheSameEveryTime) {
    TempDir dir;
    const std::vector<std::string> first = WriteSamples(dir.Path("first"));
    const std::vector<std::string> second = WriteSamples(dir.Path("second"));
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ReadFileBytes(first[i]), ReadFileBytes(second[i]));
}

}  // namespace

}  // namespace kestrova
