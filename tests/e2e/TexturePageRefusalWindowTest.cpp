// The texture page in the real window refuses to write the texture over the
// face file, whether the name chosen becomes the face file's by the ".jpg"
// rule or leads to it by a hard link; the page stays and the face file is whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "res/resource.h"
#include "tests/e2e/support/WizardSession.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

using namespace e2e;

TEST(TexturePageRefusalWindowTest, TheFaceFileIsNeverTheTexture) {
    TempDir dir;
    const Bytes faceFile = BuildFaceGenFile(SampleCoefficients(6), Bytes{0xFF, 0xD8, 0x42, 0xFF, 0xD9});
    const std::string face = dir.Path("hero.jpg");
    WriteFileBytes(face, faceFile);
    std::filesystem::create_hard_link(std::filesystem::u8path(face), std::filesystem::u8path(dir.Path("picture.jpg")));

    WizardSession wizard;
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.OnPage(IDC_FACEGEN_PATH));
    wizard.Type(IDC_FACEGEN_PATH, face);
    ASSERT_TRUE(wizard.Next(IDC_EXPORT_TEXTURE));

    for (const char* name : {"hero", "picture"}) {
        SCOPED_TRACE(name);
        const std::string written = dir.Path(name) + ".jpg";
        ASSERT_TRUE(wizard.ChooseFileThrough(IDC_EXPORT_TEXTURE, dir.Path(name)));
        EXPECT_TRUE(wizard.ExpectBox(written + "\nThis file is the FaceGen file " + face +
                                         "; the texture would replace it.\nPlease choose another name.",
                                     "Error", IDOK));
        EXPECT_TRUE(wizard.OnPage(IDC_EXPORT_TEXTURE));
        EXPECT_EQ(ReadFileBytes(face), faceFile);
    }

    ASSERT_TRUE(wizard.ChooseFileThrough(IDC_EXPORT_TEXTURE, dir.Path("texture")));
    ASSERT_TRUE(wizard.Next(IDC_RACE_LIST));
    ASSERT_TRUE(wizard.Cancel());
    EXPECT_EQ(ReadFileBytes(dir.Path("texture.jpg")), (Bytes{0xFF, 0xD8, 0x42, 0xFF, 0xD9}));
    EXPECT_EQ(ReadFileBytes(face), faceFile);
}

}  // namespace

}  // namespace kestrova
