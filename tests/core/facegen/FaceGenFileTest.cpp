/*
 * Reads face files built by the fixtures and checks the raw values, the floats made from them and
 * the texture with its count, then exports textures again. Many tests fill the data beforehand as
 * an earlier read would have left it, because a reading that succeeds must replace the old values
 * and one that fails must leave them all alone. The result code and the texture's count are
 * checked separately, since a texture can be present and empty.
 */
#include "core/facegen/FaceGenFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/files/MyFile.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

class FaceGenFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.Path("face.fg");
    FaceCoefficients coefficients = SampleCoefficients();

    // A state as an earlier read leaves it: other values and a texture of 3 bytes.
    static void FillEarlierState(FaceGenData& data) {
        data.rawCoefficients.fill(77);
        data.faceGenValues.fill(0.077f);
        data.texture.buffer.reset(new std::uint8_t[3]{9, 8, 7});
        data.texture.count = 3;
    }

    // Takes the buffer's address as it was before the read, so that a buffer replaced by an equal
    // one is noticed too.
    static void ExpectEarlierState(const FaceGenData& data, const std::uint8_t* earlierBuffer) {
        for (int i = 0; i < kFaceValueCount; ++i) {
            EXPECT_EQ(data.rawCoefficients[i], 77) << i;
            EXPECT_EQ(data.faceGenValues[i], 0.077f) << i;
        }
        // These two must stop the check: had the buffer been replaced, the comparison below would
        // read memory already freed.
        ASSERT_EQ(data.texture.buffer.get(), earlierBuffer);
        ASSERT_EQ(data.texture.count, 3u);
        EXPECT_EQ(Bytes(earlierBuffer, earlierBuffer + 3), (Bytes{9, 8, 7}));
    }
};

}  // namespace

TEST_F(FaceGenFileTest, CoefficientsAreReadInFileOrderAndScaledByAThousand) {
    // Index 79 is the last geometry value, 80 the first texture value and 129 the last of all;
    // 32767 and -32768 are the ends of the 16-bit range.
    coefficients[10] = 1234;
    coefficients[79] = -500;
    coefficients[80] = 32767;
    coefficients[129] = -32768;
    WriteFileBytes(path, BuildFaceGenFile(coefficients));
    FaceGenData data;
    ASSERT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::ReadWithoutTexture);

    EXPECT_EQ(data.rawCoefficients, coefficients);
    EXPECT_EQ(data.faceGenValues[10], 1.234f);
    EXPECT_EQ(data.faceGenValues[79], -0.5f);
    EXPECT_EQ(data.faceGenValues[80], 32.767f);
    EXPECT_EQ(data.faceGenValues[129], -32.768f);
    for (int i = 0; i < kFaceValueCount; ++i) {
        // The division is done in double and rounded once to float. The comparison is exact, so a
        // scaling by 0.001f could miss it in the last bit.
        EXPECT_EQ(data.faceGenValues[i], static_cast<float>(coefficients[i] / 1000.0)) << i;
    }
}

TEST_F(FaceGenFileTest, AFileOfExactly300BytesHasNoTextureAndKeepsTheOldBuffer) {
    WriteFileBytes(path, BuildFaceGenFile(coefficients));
    FaceGenData data;
    FillEarlierState(data);
    const std::uint8_t* earlier = data.texture.buffer.get();
    ASSERT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::ReadWithoutTexture);
    // The count, not the pointer, tells whether there is a texture: the old buffer stays
    // allocated, but with a count of 0 none of it is valid.
    EXPECT_EQ(data.texture.count, 0u);
    EXPECT_EQ(data.texture.buffer.get(), earlier);
    EXPECT_EQ(data.rawCoefficients, coefficients);
}

TEST_F(FaceGenFileTest, TheTextureIsReadAndWhatFollowsItIgnored) {
    const Bytes texture = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9};
    // The five bytes after the texture must appear neither in the buffer nor in the exported file.
    const Bytes file = BuildFaceGenFile(coefficients, texture, Bytes{1, 2, 3, 4, 5});
    WriteFileBytes(path, file);
    FaceGenData data;
    FillEarlierState(data);
    ASSERT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::ReadWithTexture);
    ASSERT_EQ(data.texture.count, texture.size());
    EXPECT_EQ(Bytes(data.texture.buffer.get(), data.texture.buffer.get() + data.texture.count), texture);

    const std::string exported = dir.Path("exported");
    ASSERT_TRUE(WriteRawTexture(exported, data.texture));
    // The coefficients end at 300 and the count takes 4 bytes, so the 13 texture bytes lie from
    // 304 up to 317.
    EXPECT_EQ(ReadFileBytes(exported + ".jpg"),
              Bytes(file.begin() + 304, file.begin() + 304 + static_cast<std::ptrdiff_t>(texture.size())));
}

TEST_F(FaceGenFileTest, ACountOfZeroIsAnEmptyTextureThatExportsAsAnEmptyFile) {
    // An empty texture passed to the builder writes a count of 0, unlike leaving the argument out,
    // which ends the file at 300 bytes. The reader tells the two apart by its result, as the count
    // is 0 in both.
    WriteFileBytes(path, BuildFaceGenFile(coefficients, Bytes{}));
    FaceGenData data;
    FillEarlierState(data);
    ASSERT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::ReadWithTexture);
    EXPECT_EQ(data.texture.count, 0u);

    const std::string exported = dir.Path("empty.jpg");
    // Bytes already in the file show that exporting nothing still empties it.
    WriteFileBytes(exported, Bytes{1, 2, 3});
    ASSERT_TRUE(WriteRawTexture(exported, data.texture));
    EXPECT_TRUE(ReadFileBytes(exported).empty());
}

TEST_F(FaceGenFileTest, AFileWithoutTextureAfterOneWithTextureLeavesCountZero) {
    FaceGenData data;
    WriteFileBytes(path, BuildFaceGenFile(coefficients, Bytes(500, 0x5A)));
    ASSERT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::ReadWithTexture);
    const std::string second = dir.Path("second.fg");
    WriteFileBytes(second, BuildFaceGenFile(SampleCoefficients(2)));
    // The same data is read into twice, so a count of 500 kept from the first file would pass off
    // the old texture as the second face's.
    ASSERT_EQ(ReadFaceGenFile(second, data), FaceGenReadResult::ReadWithoutTexture);
    EXPECT_EQ(data.texture.count, 0u);
    EXPECT_EQ(data.rawCoefficients, SampleCoefficients(2));
}

TEST_F(FaceGenFileTest, AFileThatDoesNotOpenChangesNothing) {
    WriteFileBytes(path, BuildFaceGenFile(coefficients, Bytes(20, 1)));
    // Keeps the file open, which makes the third target below fail although it exists and is well
    // formed.
    CMyFile holder;
    ASSERT_TRUE(holder.Open(path, CMyFile::Mode::Read));
    for (const std::string& target : {dir.Path("missing.fg"), dir.Root(), path}) {
        FaceGenData data;
        FillEarlierState(data);
        const std::uint8_t* earlier = data.texture.buffer.get();
        EXPECT_EQ(ReadFaceGenFile(target, data), FaceGenReadResult::OpenFailed) << target;
        ExpectEarlierState(data, earlier);
    }
}

TEST_F(FaceGenFileTest, AMalformedFileChangesNothing) {
    // 314 bytes: 300 up to the coefficients' end, 4 for the count and 10 of texture. A cut at
    // exactly 300 would be a valid file without a texture, so the cases lie on both sides of it.
    const Bytes textured = BuildFaceGenFile(coefficients, Bytes(10, 0x33));
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", Bytes{}},
        {"header only", CutFile(textured, 40)},
        {"one coefficient byte short", CutFile(textured, 299)},
        {"one count byte", CutFile(textured, 301)},
        {"three count bytes", CutFile(textured, 303)},
        {"texture one byte short", CutFile(textured, textured.size() - 1)},
        {"count far beyond the file", BuildFaceGenFileWithCount(coefficients, 0xFFFFFFFFu, Bytes(64, 1))},
        {"count beyond the file, nothing follows", BuildFaceGenFileWithCount(coefficients, 1, Bytes{})},
    };
    for (const auto& c : cases) {
        WriteFileBytes(path, c.file);
        FaceGenData data;
        // With old values in place, a reader that stored the coefficients before finding the
        // texture too short would be caught.
        FillEarlierState(data);
        const std::uint8_t* earlier = data.texture.buffer.get();
        EXPECT_EQ(ReadFaceGenFile(path, data), FaceGenReadResult::Malformed) << c.what;
        ExpectEarlierState(data, earlier);
    }
}

// The dot belongs to the ending, so "facejpg" and "jpg" get one added, while ".JPG" alone is
// already complete. An ending that is there keeps its case.
TEST(TextureFileNameTest, AppendsJpgUnlessThePathEndsInItInAnyCase) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Faces\\My face", "C:\\Faces\\My face.jpg"},
        {"face.JPG", "face.JPG"},
        {"face.jpg", "face.jpg"},
        {"Face.jPg", "Face.jPg"},
        {"face.jpeg", "face.jpeg.jpg"},
        {"facejpg", "facejpg.jpg"},
        {"jpg", "jpg.jpg"},
        {".JPG", ".JPG"},
        {"", ".jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextureFileName(c.path), c.expected) << c.path;
    }
}

TEST(WriteRawTextureTest, WritesTheBytesUnderTheLongerNameAndFailsWhereNothingCanBeCreated) {
    TempDir dir;
    RawTexture texture;
    texture.buffer.reset(new std::uint8_t[4]{0xFF, 0xD8, 0, 0xD9});
    texture.count = 4;

    ASSERT_TRUE(WriteRawTexture(dir.Path("Face"), texture));
    EXPECT_EQ(ReadFileBytes(dir.Path("Face.jpg")), (Bytes{0xFF, 0xD8, 0, 0xD9}));

    EXPECT_FALSE(WriteRawTexture(dir.Path("no-such-folder") + "/face", texture));
    // Holding the exported file open makes the second writing fail, and the check at the end shows
    // that it failed before the old bytes were touched.
    CMyFile holder;
    ASSERT_TRUE(holder.Open(dir.Path("Face.jpg"), CMyFile::Mode::Read));
    EXPECT_FALSE(WriteRawTexture(dir.Path("Face.jpg"), texture));
    holder.Close();
    EXPECT_EQ(ReadFileBytes(dir.Path("Face.jpg")), (Bytes{0xFF, 0xD8, 0, 0xD9}));
}

}  // namespace kestrova
