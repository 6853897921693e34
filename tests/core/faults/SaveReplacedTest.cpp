// The save game replaced by a shorter copy of itself after the save page has
// checked it and before the result page converts it. Whatever is missing, the
// conversion finds no face or writes the face block where it lies, inside the
// file: the file never grows and nothing outside the block changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const std::string kPlayerName = "Kestrova Tern";

SaveGameImage SaveWithDecoy() {
    SaveGameSpec spec;
    spec.playerName = kPlayerName;
    spec.decoyCount = 1;
    spec.face = SampleRaceValues(8);
    return BuildSaveGame(spec);
}

enum class Cut {
    Empty,
    InsideSignature,
    BeforeNameLength,
    InsideHeaderName,
    InsideFaceBlock,
    InsideMarker,
    AfterMarker,
};

std::size_t CutLength(Cut cut, const SaveGameImage& image) {
    const std::size_t nameEnd = image.faceNameOffset + kPlayerName.size();
    switch (cut) {
    case Cut::Empty: return 0;
    case Cut::InsideSignature: return 11;
    case Cut::BeforeNameLength: return kSaveLengthByteOffset;
    case Cut::InsideHeaderName: return kSaveNameOffset + 5;
    case Cut::InsideFaceBlock: return image.faceBlockOffset + 100;
    case Cut::InsideMarker: return nameEnd + 3;
    case Cut::AfterMarker: return nameEnd + 5;
    }
    return 0;
}

struct ReplacedCase {
    const char* name;
    Cut cut;
    PatchResult expected;
};

void PrintTo(const ReplacedCase& replaced, std::ostream* out) { *out << replaced.name; }

class SaveReplacedTest : public testing::TestWithParam<ReplacedCase> {
protected:
    TempDir dir;
    std::string savePath = dir.Path("Save 9.ess");
    SaveGameImage image = SaveWithDecoy();
    FaceValues faceGen = SampleRaceValues(6);
    FaceValues race = SampleRaceValues(1);
};

}  // namespace

TEST_P(SaveReplacedTest, FaceIsNotFoundOrWrittenInsideTheShorterFile) {
    const ReplacedCase& param = GetParam();
    WriteFileBytes(savePath, image.bytes);
    ASSERT_EQ(CheckSaveFile(savePath), SaveCheckResult::Valid);

    const Bytes shorter(image.bytes.begin(), image.bytes.begin() + static_cast<std::ptrdiff_t>(CutLength(param.cut, image)));
    const std::string replacement = dir.Path("replacement.tmp");
    WriteFileBytes(replacement, shorter);
    std::filesystem::rename(replacement, savePath);

    CMyFile saveFile;
    FileStatus status;
    ASSERT_TRUE(OpenSaveGame(savePath, saveFile, status));
    ASSERT_EQ(BackupSaveFile(savePath, saveFile, NoQuestionExpected()).outcome, BackupResult::Made);
    const PatchResult result = PatchPlayerFace(saveFile, savePath, status, faceGen, race, BlendMode::AllowRacial,
                                               BlendMode::AllowRacial, NameAloneSearch::Allowed);
    EXPECT_EQ(result, param.expected);
    EXPECT_EQ(saveFile.IsOpen(), result == PatchResult::NotFound);
    saveFile.Close();

    Bytes expected = shorter;
    if (param.expected == PatchResult::Found) {
        const Bytes block = EncodeFaceBlock(faceGen);
        ASSERT_LE(image.faceBlockOffset + block.size(), expected.size());
        std::copy(block.begin(), block.end(), expected.begin() + static_cast<std::ptrdiff_t>(image.faceBlockOffset));
    }
    EXPECT_EQ(ReadFileBytes(savePath), expected);
    EXPECT_EQ(ReadFileBytes(BackupPath(savePath)), shorter);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 9.ess", "Save 9.ess.kstrv_bak"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, SaveReplacedTest,
    testing::Values(ReplacedCase{"Empty", Cut::Empty, PatchResult::NotFound},
                    ReplacedCase{"InsideSignature", Cut::InsideSignature, PatchResult::NotFound},
                    ReplacedCase{"BeforeNameLength", Cut::BeforeNameLength, PatchResult::NotFound},
                    ReplacedCase{"InsideHeaderName", Cut::InsideHeaderName, PatchResult::NotFound},
                    ReplacedCase{"InsideFaceBlock", Cut::InsideFaceBlock, PatchResult::NotFound},
                    ReplacedCase{"InsideMarker", Cut::InsideMarker, PatchResult::NotFound},
                    ReplacedCase{"AfterMarker", Cut::AfterMarker, PatchResult::Found}),
    [](const testing::TestParamInfo<ReplacedCase>& info) { return info.param.name; });

}  // namespace kestrova
