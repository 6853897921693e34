/*
 * Checks how PatchPlayerFace and FindFaceBlock treat the player's face block in a save game,
 * comparing whole files byte by byte so that a stray write anywhere shows. Most tests describe a
 * save with a SaveGameSpec, build it with BuildSaveGame, and run it through the Patch helper,
 * which writes the file, opens it and patches it. The expected file is built the same way from a
 * second spec that differs only in its face. A patch that succeeds leaves the shared saveFile
 * closed, while a refused one leaves it open, so the tests close it before they read the file back
 * or open it again.
 */
#include "core/conversion/FacePatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileStatusOf.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Copies the bits through memcpy, since converting the integer would give its numeric value, and
// reading it through a float pointer would break the aliasing rules.
float FloatFromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Value i is start + step * i, so MakeValues(0.5f, 1.0f) gives 0.5, 1.5, 2.5 and so on. The starts
// and steps used here are exact in binary, which lets the tests compare results without a
// tolerance.
FaceValues MakeValues(float start, float step) {
    FaceValues values{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        values[i] = start + step * static_cast<float>(i);
    }
    return values;
}

const char* ModeName(BlendMode mode) {
    switch (mode) {
    case BlendMode::Keep:
        return "Keep";
    case BlendMode::AllowRacial:
        return "AllowRacial";
    case BlendMode::ForceFaceGen:
        return "ForceFaceGen";
    }
    // Reached by a mode cast from an integer that matches none of the cases. Without this return
    // such a value would run off the end of the function, which is undefined.
    return "other";
}

// The three sets of values are chosen so that it shows which one a result came from: saveFace runs
// -1, -2, -3 and is always negative, faceGen runs 0.5, 1.5, 2.5, and faceGen less race runs 0.5,
// 1.25, 2. Only at index 0, where race is 0, do the last two agree.
class FacePatchTest : public ::testing::Test {
protected:
    // Must stay above savePath, whose initializer calls dir.Path; members are initialized in the
    // order they are declared.
    TempDir dir;
    std::string savePath = dir.Path("save.ess");
    FaceValues saveFace = MakeValues(-1.0f, -1.0f);
    FaceValues faceGen = MakeValues(0.5f, 1.0f);
    FaceValues race = MakeValues(0.0f, 0.25f);
    CMyFile saveFile;

    // The base of nearly every test: default settings with saveFace as the face. It returns a
    // fresh copy, so a test can alter its own spec freely.
    SaveGameSpec Spec() const {
        SaveGameSpec spec;
        spec.face = saveFace;
        return spec;
    }

    // Overwrites savePath with the content on every call, so each call starts from an unpatched
    // file. The shared saveFile must be closed beforehand. No backup is made here; a test that
    // needs one calls the conversion steps itself.
    PatchResult Patch(const Bytes& content, BlendMode shape, BlendMode tone,
                      const FileStatus& status = FileStatus()) {
        WriteFileBytes(savePath, content);
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(saveFile.Open(savePath, CMyFile::Mode::ReadWrite));
        return PatchPlayerFace(saveFile, savePath, status, faceGen, race, shape, tone, NameAloneSearch::Allowed);
    }

    // Not found: nothing written, the file still open and unchanged.
    void ExpectNotFound(const Bytes& content) {
        EXPECT_EQ(Patch(content, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen), PatchResult::NotFound);
        EXPECT_TRUE(saveFile.IsOpen());
        // The file is closed before it is read back, which also leaves saveFile ready for the next
        // call when a test loops over several contents.
        saveFile.Close();
        EXPECT_EQ(ReadFileBytes(savePath), content);
    }
};

}  // namespace

TEST_F(FacePatchTest, EachPartFollowsItsMode) {
    // The two cast values stand for modes that reach the function without being one of the three
    // choices; the expected result for them is the same as for Keep. With five modes for the shape
    // and five for the tone, the loops run 25 combinations.
    const BlendMode modes[] = {BlendMode::Keep, BlendMode::AllowRacial, BlendMode::ForceFaceGen,
                               static_cast<BlendMode>(0), static_cast<BlendMode>(7)};
    const auto expectedValue = [&](BlendMode mode, int i) {
        switch (mode) {
        case BlendMode::AllowRacial:
            return faceGen[i];
        case BlendMode::ForceFaceGen:
            return faceGen[i] - race[i];
        default:
            return saveFace[i];
        }
    };
    for (const BlendMode shape : modes) {
        for (const BlendMode tone : modes) {
            SCOPED_TRACE(std::string(ModeName(shape)) + " / " + ModeName(tone));
            SaveGameSpec expected = Spec();
            for (int i = 0; i < kFaceValueCount; ++i) {
                // Indices below kShapeValueCount follow the shape mode and the rest follow the
                // tone mode. Mixed pairs such as Keep / ForceFaceGen would therefore expose a
                // boundary that is off by one.
                expected.face[i] = expectedValue(i < kShapeValueCount ? shape : tone, i);
            }
            EXPECT_EQ(Patch(BuildSaveGame(Spec()).bytes, shape, tone), PatchResult::Found);
            EXPECT_FALSE(saveFile.IsOpen());
            EXPECT_EQ(ReadFileBytes(savePath), BuildSaveGame(expected).bytes);
        }
    }
}

TEST_F(FacePatchTest, ForceFaceGenWithEqualValuesWritesZeros) {
    // Equal sets make every difference x - x, which is +0.0 for finite values. Its four bytes are
    // all zero, whereas -0.0 would have the sign bit set and fail the byte comparison.
    race = faceGen;
    const SaveGameImage image = BuildSaveGame(Spec());
    ASSERT_EQ(Patch(image.bytes, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen), PatchResult::Found);
    const Bytes written = ReadFileBytes(savePath);
    const auto block = written.begin() + static_cast<std::ptrdiff_t>(image.faceBlockOffset);
    EXPECT_EQ(Bytes(block, block + kSaveFaceBlockSize), Bytes(kSaveFaceBlockSize, 0));
}

TEST_F(FacePatchTest, AllowRacialCopiesBitForBit) {
    // These values cannot be checked with float comparison: -0.0 equals 0.0, and a NaN does not
    // equal itself. Comparing the bytes of the file catches a lost sign or a changed NaN payload,
    // as arithmetic on the values might cause.
    faceGen[0] = -0.0f;
    faceGen[1] = FloatFromBits(0x7FC12345);  // a NaN with a payload
    faceGen[2] = FloatFromBits(0x00000001);  // the smallest subnormal
    faceGen[85] = std::numeric_limits<float>::infinity();
    // The last index of the 130 values, so the copy is checked up to its end.
    faceGen[129] = FloatFromBits(0xFFC00042);
    SaveGameSpec expected = Spec();
    expected.face = faceGen;
    ASSERT_EQ(Patch(BuildSaveGame(Spec()).bytes, BlendMode::AllowRacial, BlendMode::AllowRacial),
              PatchResult::Found);
    EXPECT_EQ(ReadFileBytes(savePath), BuildSaveGame(expected).bytes);
}

TEST_F(FacePatchTest, CopiesFollowedByModlArePassedOver) {
    SaveGameSpec spec = Spec();
    // The decoys are in the expected save as well, so the test fails both when a decoy's
    // surroundings are patched and when the real block is left alone.
    spec.decoyCount = 3;
    SaveGameSpec expected = spec;
    expected.face = faceGen;
    ASSERT_EQ(Patch(BuildSaveGame(spec).bytes, BlendMode::AllowRacial, BlendMode::AllowRacial), PatchResult::Found);
    EXPECT_EQ(ReadFileBytes(savePath), BuildSaveGame(expected).bytes);
}

TEST_F(FacePatchTest, FirstFittingCopyIsTakenEvenWhenALaterOneFits) {
    // A second face block and copy of the name after the first.
    SaveGameSpec spec = Spec();
    spec.trailer = EncodeFaceBlock(saveFace);
    // The filler brings the stored name to one byte short of kSaveFaceBlockToName from the start
    // of the trailer, leaving that byte for what precedes the name's characters. With any other
    // count the second copy would not fit, and the test would not show that the first one wins.
    spec.trailer.insert(spec.trailer.end(), kSaveFaceBlockToName - kSaveFaceBlockSize - 1, 0xEE);
    AppendStoredName(spec.trailer, spec.playerName);
    // Bytes after the name that are not MODL, since a copy followed by MODL would be passed over.
    AppendText(spec.trailer, "ABCD");
    // The trailer keeps saveFace in the expected file, so patching the later block, or both
    // blocks, fails the comparison.
    SaveGameSpec expected = spec;
    expected.face = faceGen;
    ASSERT_EQ(Patch(BuildSaveGame(spec).bytes, BlendMode::AllowRacial, BlendMode::AllowRacial), PatchResult::Found);
    EXPECT_EQ(ReadFileBytes(savePath), BuildSaveGame(expected).bytes);
}

TEST_F(FacePatchTest, LengthByteZeroMeansA255ByteName) {
    SaveGameSpec spec = Spec();
    // The stored length is the name's size plus one: 255 + 1 = 256, which wraps to 0 in a single
    // byte.
    spec.playerName.assign(255, 'k');
    spec.playerName[0] = 'K';
    const SaveGameImage image = BuildSaveGame(spec);
    // Makes sure the built save really has the zero byte, without which the rest would test an
    // ordinary name.
    ASSERT_EQ(image.bytes[kSaveLengthByteOffset], 0);
    SaveGameSpec expected = spec;
    expected.face = faceGen;
    ASSERT_EQ(Patch(image.bytes, BlendMode::AllowRacial, BlendMode::AllowRacial), PatchResult::Found);
    EXPECT_EQ(ReadFileBytes(savePath), BuildSaveGame(expected).bytes);
}

TEST_F(FacePatchTest, UnusableSaveGamesAreNotFoundAndUntouched) {
    const SaveGameImage image = BuildSaveGame(Spec());
    const std::size_t nameSize = Spec().playerName.size();
    // Keeps the first size bytes of the good save. Cutting at an offset leaves out the byte at
    // that offset, so cut(kSaveLengthByteOffset) ends just before the length byte.
    const auto cut = [&](std::size_t size) { return Bytes(image.bytes.begin(), image.bytes.begin() + size); };

    SaveGameSpec decoysOnly = Spec();
    decoysOnly.decoyCount = 2;
    const SaveGameImage decoys = BuildSaveGame(decoysOnly);
    SaveGameSpec emptyName = Spec();
    emptyName.playerName.clear();
    // A complete header with the right length byte, followed by plenty of filler, so the search
    // fails for want of a second copy of the name and not because the file is short.
    Bytes headerOnly = BuildSaveGameHeader(Spec().playerName, static_cast<std::uint8_t>(nameSize + 1));
    headerOnly.insert(headerOnly.end(), 2000, 0xEE);

    const struct {
        const char* name;
        Bytes content;
    } cases[] = {
        {"empty file", {}},
        {"ends before the length byte", cut(kSaveLengthByteOffset)},
        {"ends after the length byte", cut(kSaveNameOffset)},
        {"ends inside the name", cut(kSaveNameOffset + nameSize - 1)},
        {"only the header's copy of the name", headerOnly},
        {"every copy followed by MODL",
         Bytes(decoys.bytes.begin(), decoys.bytes.begin() + static_cast<std::ptrdiff_t>(decoys.faceBlockOffset))},
        {"empty name", BuildSaveGame(emptyName).bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNotFound(c.content);
    }
}

TEST_F(FacePatchTest, CopyNeedsItsFiveFollowingBytes) {
    const SaveGameImage image = BuildSaveGame(Spec());
    // The offset just past the last character of the name that belongs to the face block.
    const std::size_t nameEnd = image.faceNameOffset + Spec().playerName.size();
    // Cuts the save 0 to 5 bytes after the name. With 4 bytes following, the copy is not accepted;
    // with 5 it is, so the limit is tested from both sides.
    for (std::size_t following = 0; following <= 5; ++following) {
        SCOPED_TRACE(following);
        const Bytes content(image.bytes.begin(), image.bytes.begin() + static_cast<std::ptrdiff_t>(nameEnd + following));
        if (following < 5) {
            ExpectNotFound(content);
        } else {
            EXPECT_EQ(Patch(content, BlendMode::AllowRacial, BlendMode::AllowRacial), PatchResult::Found);
            EXPECT_NE(ReadFileBytes(savePath), content);
        }
    }
}

TEST_F(FacePatchTest, FaceBlockBeforeTheStartIsAFileError) {
    const std::string name = Spec().playerName;
    Bytes content = BuildSaveGameHeader(name, static_cast<std::uint8_t>(name.size() + 1));
    // Only 10 bytes separate the header from this copy of the name, less than the distance from a
    // face block to its name. Counting back from the copy would give a place before byte 0, which
    // must raise a FileError and not wrap around to a huge offset.
    content.insert(content.end(), 10, 0xEE);
    AppendStoredName(content, name);
    AppendText(content, "ABCD");
    content.insert(content.end(), 2000, 0xEE);
    EXPECT_THROW(Patch(content, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen), FileError);
    // Patch leaves by the exception here, so the test closes the file itself before checking that
    // nothing was written.
    saveFile.Close();
    EXPECT_EQ(ReadFileBytes(savePath), content);
}

TEST_F(FacePatchTest, BothKeepStillWritesClosesAndGivesTheStatus) {
    const Bytes content = BuildSaveGame(Spec()).bytes;
    FileStatus status;
    // Times long past cannot be confused with the moment of writing, and the 300 seconds between
    // the two would show if they were swapped.
    status.lastWriteTime = 1000000000;  // September 2001
    status.lastAccessTime = 1000000300;
    ASSERT_EQ(Patch(content, BlendMode::Keep, BlendMode::Keep, status), PatchResult::Found);
    EXPECT_FALSE(saveFile.IsOpen());
    // Before the content is read, which moves the access time.
    const FileStatus after = FileStatusOf(savePath);
    EXPECT_EQ(after.lastWriteTime, status.lastWriteTime);
    EXPECT_EQ(after.lastAccessTime, status.lastAccessTime);
    EXPECT_EQ(ReadFileBytes(savePath), content);
}

TEST_F(FacePatchTest, SaveAndBackupGetTheTimesFromBeforeTheConversion) {
    // The steps are called one by one because the order matters: the old times are set first,
    // OpenSaveGame then fills status from the file, and only afterwards do the backup and the
    // patch touch it. The Patch helper would write the file anew and lose the old times.
    WriteFileBytes(savePath, BuildSaveGame(Spec()).bytes);
    FileStatus old;
    old.lastWriteTime = 1143000000;  // March 2006
    old.lastAccessTime = 1143000500;
    ApplyFileStatus(savePath, old);

    FileStatus status;
    ASSERT_TRUE(OpenSaveGame(savePath, saveFile, status));
    ASSERT_EQ(BackupSaveFile(savePath, saveFile, NoQuestionExpected()).outcome, BackupResult::Made);
    ASSERT_EQ(PatchPlayerFace(saveFile, savePath, status, faceGen, race, BlendMode::ForceFaceGen,
                              BlendMode::ForceFaceGen, NameAloneSearch::Allowed),
              PatchResult::Found);

    for (const std::string& path : {savePath, BackupPath(savePath)}) {
        SCOPED_TRACE(path);
        const FileStatus after = FileStatusOf(path);
        EXPECT_EQ(after.lastWriteTime, old.lastWriteTime);
        EXPECT_EQ(after.lastAccessTime, old.lastAccessTime);
        // Compared with status and not with old, whose attributes were never read from a file.
        EXPECT_EQ(after.attributes, status.attributes);
    }
}

TEST_F(FacePatchTest, MissingBackupIsNoError) {
    FileStatus status;
    status.lastWriteTime = 1143000000;
    ASSERT_EQ(Patch(BuildSaveGame(Spec()).bytes, BlendMode::ForceFaceGen, BlendMode::Keep, status),
              PatchResult::Found);
    EXPECT_EQ(FileStatusOf(savePath).lastWriteTime, status.lastWriteTime);
    CMyFile backup;
    // Shows that patching ran without a backup and did not create one either.
    EXPECT_FALSE(backup.Open(BackupPath(savePath), CMyFile::Mode::Read));
}

TEST_F(FacePatchTest, FindingTheFaceBlockGivesItsOffsetAndWritesNothing) {
    SaveGameSpec spec = Spec();
    spec.decoyCount = 2;
    const SaveGameImage image = BuildSaveGame(spec);
    WriteFileBytes(savePath, image.bytes);
    struct Case {
        std::string path;
        std::uint64_t offset;
    };
    // One built save with decoys, then a copy of each real save with its known offset, so the same
    // checks run on both kinds.
    std::vector<Case> cases = {{savePath, image.faceBlockOffset}};
    for (const RealSave& save : RealSaves()) cases.push_back({CopyOfRealSave(dir, save), save.faceBlockOffset});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Bytes before = ReadFileBytes(c.path);
        CMyFile file;
        ASSERT_TRUE(file.Open(c.path, CMyFile::Mode::Read));
        // Readable, so found without the name-alone search.
        const FaceBlockSearch search = FindFaceBlock(file, c.path, NameAloneSearch::Refused);
        ASSERT_EQ(search.result, PatchResult::Found);
        EXPECT_EQ(search.offset, c.offset);
        // The search also leaves the file positioned at the start of the block, not just past the
        // last bytes it looked at.
        EXPECT_EQ(file.GetPosition(), c.offset);
        file.Close();
        EXPECT_EQ(ReadFileBytes(c.path), before);
    }
}

TEST_F(FacePatchTest, FindingTheFaceBlockInASaveWithoutOneGivesNotFound) {
    // The name has 13 characters, so its length byte is 14. Only the header holds the name; the
    // 700 bytes after it contain no second copy.
    Bytes bytes = BuildSaveGameHeader("Kestrova Tern", 14);
    bytes.insert(bytes.end(), 700, 0xEE);
    WriteFileBytes(savePath, bytes);
    ASSERT_TRUE(saveFile.Open(savePath, CMyFile::Mode::Read));
    const FaceBlockSearch search = FindFaceBlock(saveFile, savePath, NameAloneSearch::Allowed);
    EXPECT_EQ(search.result, PatchResult::NotFound);
    EXPECT_EQ(search.offset, 0u);
}

// The real save game cut short by one byte: the structure is not readable, and
// the face block is looked for by the player's name alone only when allowed.
TEST_F(FacePatchTest, ADamagedSaveGameIsSearchedByTheNameAloneOnlyWhenAllowed) {
    Bytes damaged = ReadFileBytes(RealSavePath(KherosSave()));
    damaged.pop_back();
    WriteFileBytes(savePath, damaged);
    // Hides the fixture's member of the same name. The race values passed below can be all zeros
    // because AllowRacial does not subtract them.
    const FaceValues faceGen = MakeValues(0.5f, 0.25f);
    ASSERT_TRUE(saveFile.Open(savePath, CMyFile::Mode::ReadWrite));

    const FaceBlockSearch refused = FindFaceBlock(saveFile, savePath, NameAloneSearch::Refused);
    EXPECT_EQ(refused.result, PatchResult::Damaged);
    EXPECT_FALSE(refused.structureRead);
    EXPECT_EQ(refused.structureProblem, "the world spaces do not end at the end of the file");
    EXPECT_EQ(PatchPlayerFace(saveFile, savePath, FileStatus(), faceGen, FaceValues{}, BlendMode::AllowRacial,
                              BlendMode::AllowRacial, NameAloneSearch::Refused),
              PatchResult::Damaged);
    EXPECT_TRUE(saveFile.IsOpen());
    // A refusal leaves the file open, so it is closed here and opened again for the second half.
    saveFile.Close();
    EXPECT_EQ(ReadFileBytes(savePath), damaged);

    ASSERT_TRUE(saveFile.Open(savePath, CMyFile::Mode::ReadWrite));
    const FaceBlockSearch allowed = FindFaceBlock(saveFile, savePath, NameAloneSearch::Allowed);
    EXPECT_EQ(allowed.result, PatchResult::Found);
    // The cut byte was the last of the file, so the block is still at the offset it has in the
    // whole save.
    EXPECT_EQ(allowed.offset, KherosSave().faceBlockOffset);
    // Allowing the search by name does not hide why the structure could not be read; the same
    // problem is still reported.
    EXPECT_EQ(allowed.structureProblem, refused.structureProblem);
    EXPECT_EQ(PatchPlayerFace(saveFile, savePath, FileStatus(), faceGen, FaceValues{}, BlendMode::AllowRacial,
                              BlendMode::AllowRacial, NameAloneSearch::Allowed),
              PatchResult::Found);
    EXPECT_NE(ReadFileBytes(savePath), damaged);
}

}  // namespace kestrova
