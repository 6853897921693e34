// Every file operation of a conversion on files whose folders and names are
// in other scripts than Latin: each finds the file by its real name, and what
// it writes lies under the real name too, never under a look-alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/races/RaceLookup.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// The name is plain ASCII because it goes into the test's name, while folder holds UTF-8.
struct Script {
    const char* name;
    std::string folder;  // also the stem of every file in it
};

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

// Goes through u8path and u8string so that the text is taken as UTF-8 both ways. Building a path
// from a plain string would use the system's code page on Windows and could turn the name into
// another one.
std::string Inside(const std::string& folder, const std::string& name) {
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

class FilesInAnyScriptTest : public testing::TestWithParam<Script> {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works in a folder that
    // was not created.
    void SetUp() override { ASSERT_TRUE(fs::create_directory(fs::u8path(folder))); }

    TempDir dir;
    const std::string stem = GetParam().folder;
    // Built from dir and stem, which must therefore be declared before it.
    const std::string folder = dir.Path(stem);
};

TEST_P(FilesInAnyScriptTest, EveryOperationOfAConversionFindsAndWritesTheFilesByTheirRealNames) {
    // Arbitrary bytes, enough to tell whether the texture arrives unchanged in the .jpg file.
    const Bytes texture(100, 0xD8);
    const FaceCoefficients coefficients = SampleCoefficients(4);
    const std::string face = Inside(folder, stem + ".fg");
    WriteFileBytes(face, BuildFaceGenFile(coefficients, texture));
    const FaceValues raceValues = SampleRaceValues(2);
    const std::string plugin = Inside(folder, stem + ".esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Imperial", raceValues)}));
    const SaveGameImage image = BuildSaveGame();
    const std::string save = Inside(folder, stem + ".ess");
    WriteFileBytes(save, image.bytes);

    FaceGenData faceGen;
    EXPECT_EQ(ReadFaceGenFile(face, faceGen), FaceGenReadResult::ReadWithTexture);
    // The path is given without an extension; the folder listing below expects the file as
    // stem.jpg.
    ASSERT_TRUE(WriteRawTexture(Inside(folder, stem), faceGen.texture));
    FaceValues race{};
    EXPECT_EQ(LoadRaceFaceValues(plugin, "Imperial", race), RaceLookupResult::Loaded);
    EXPECT_EQ(race, raceValues);

    EXPECT_EQ(CheckSaveFile(save), SaveCheckResult::Valid);
    CMyFile saveFile;
    FileStatus status;
    ASSERT_TRUE(OpenSaveGame(save, saveFile, status));
    // Must come before the patch, since the backup is expected to equal the save as it was built.
    const BackupResult backup = BackupSaveFile(save, saveFile, NoQuestionExpected());
    EXPECT_EQ(backup.outcome, BackupResult::Made);
    EXPECT_EQ(PatchPlayerFace(saveFile, save, status, faceGen.faceGenValues, race, BlendMode::AllowRacial,
                              BlendMode::AllowRacial, NameAloneSearch::Allowed),
              PatchResult::Found);

    // The complete listing and not a check for single files: a file written under a garbled name
    // would appear as an extra entry even if the right ones were there too.
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{stem + ".esp", stem + ".ess", stem + ".ess.kstrv_bak",
                                                               stem + ".fg", stem + ".jpg"}));
    EXPECT_EQ(ReadFileBytes(Inside(folder, stem + ".jpg")), texture);
    EXPECT_EQ(ReadFileBytes(BackupPath(save)), image.bytes);
    EXPECT_NE(ReadFileBytes(save), image.bytes);
    EXPECT_TRUE(FileExists(save));
    EXPECT_TRUE(PathExists(folder));
    // A folder is a path that exists but not a file, so the two functions have to disagree about
    // it.
    EXPECT_FALSE(FileExists(folder));
}

TEST_P(FilesInAnyScriptTest, MovesAndRemovesFilesByTheirRealNames) {
    const std::string first = Inside(folder, stem + " 1.tmp");
    const std::string second = Inside(folder, stem + " 2.tmp");
    const std::string third = Inside(folder, stem + " 3.tmp");
    // The contents differ so that they can be followed: 1, 2, 3 goes from the first file onto the
    // second, replacing 4, and then on to the third.
    WriteFileBytes(first, Bytes{1, 2, 3});
    WriteFileBytes(second, Bytes{4});
    CMyFile target;
    ASSERT_TRUE(OpenForReplacing(second, target));
    ASSERT_TRUE(MoveFileOnto(first, target));
    // A single entry remains, so the source name is gone and nothing temporary was left behind.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{stem + " 2.tmp"});
    ASSERT_TRUE(MoveFileToFreeName(second, third));
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{stem + " 3.tmp"});
    EXPECT_EQ(ReadFileBytes(third), (Bytes{1, 2, 3}));
    RemoveFileQuietly(third);
    EXPECT_TRUE(FolderEntries(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, FilesInAnyScriptTest,
                         testing::Values(Script{"Cyrillic", "\u042e\u043b\u0438\u044f"},
                                         Script{"Japanese", "\u3086\u304d"},
                                         Script{"LatinWithAccents", "Bret\u00f3n \u00c6thelred"},
                                         Script{"Greek", "\u0395\u03bb\u03ad\u03bd\u03b7"},
                                         Script{"BeyondTheBasicPlane", "\U0001F3F0 \U00020B9F"}),
                         [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
