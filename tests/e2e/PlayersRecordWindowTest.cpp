// A save game with a character named as the player, whose change record comes
// before the player's, converted in the real window: with the structure
// readable the face goes into the player's record and no other byte changes;
// with it damaged, once the user chooses to write it by the name alone, the
// name leads, to the namesake's face block, as before.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/resource.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

FaceValues FaceBlockOf(const Bytes& save, std::size_t offset) {
    FaceValues face{};
    std::memcpy(face.data(), save.data() + offset, sizeof face);
    return face;
}

struct Layout {
    const char* name;
    bool damaged;  // one world space more than the file holds
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class PlayersRecordWindowTest : public testing::TestWithParam<Layout> {};

TEST_P(PlayersRecordWindowTest, WritesTheFaceWhereTheStructureOrElseTheNameLeads) {
    TempDir dir;
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.face = SampleRaceValues(4);
    SaveGameImage image = BuildSaveGame(spec);
    if (GetParam().damaged) {
        std::uint8_t& worldSpaces = image.bytes[image.bytes.size() - 12];
        worldSpaces = static_cast<std::uint8_t>(worldSpaces + 1);
        image.faceBlockOffset = image.namesakeFaceBlockOffsets.at(0);
    }
    const Bytes original = image.bytes;
    const std::string save = dir.Path("Save 8.ess");
    WriteFileBytes(save, original);
    const FaceCoefficients coefficients = SampleCoefficients(5);
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(coefficients));
    const FaceValues race = SampleRaceValues(2);
    const std::string plugin = dir.Path("race.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", race)}));

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.ToSavePage(face, "Kestrova Highlander", plugin));
    wizard.Type(IDC_SAVE_PATH, save);
    if (GetParam().damaged) {
        // The user chooses to write the face by the player's name alone.
        ASSERT_TRUE(wizard.PressShowing(
            kNextButton,
            "This save file is damaged: the world spaces do not end at the end of the file.\n"
            "The face can only be found by the player's name alone, which may write it in the wrong place.\n"
            "Do you wish to write the face by the player's name alone?",
            "Damaged save file", IDYES));
        ASSERT_TRUE(wizard.OnPage(IDC_RESULT_TEXT));
    } else {
        ASSERT_TRUE(wizard.Next(IDC_RESULT_TEXT));
    }
    EXPECT_EQ(wizard.Text(IDC_RESULT_TEXT), "successfull.");
    ASSERT_TRUE(wizard.Finish());

    const FaceValues expected = BlendedFace(FaceBlockOf(original, image.faceBlockOffset), FaceGenValuesOf(coefficients),
                                            race, BlendMode::AllowRacial, BlendMode::ForceFaceGen);
    EXPECT_EQ(ReadFileBytes(save), WithFaceBlock(image, expected));
    EXPECT_EQ(ReadFileBytes(save + ".kstrv_bak"), original);
}

INSTANTIATE_TEST_SUITE_P(Structures, PlayersRecordWindowTest,
                         testing::Values(Layout{"Readable", false}, Layout{"Damaged", true}),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace kestrova
