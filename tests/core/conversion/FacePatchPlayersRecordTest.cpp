// With the save game's structure readable, the face is written only inside the
// player's record: a copy of the name stored as the player's is, anywhere else,
// is never taken. With the structure damaged, the name alone leads, as before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/conversion/FacePatch.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// A character named as the player is, whose record comes before the player's:
// its copy of the name is stored as the player's copy is and followed by no
// "MODL", so it is the first that the name alone leads to.
SaveGameImage SaveWithNamesake() {
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.face = SampleRaceValues(3);
    return BuildSaveGame(spec);
}

std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16) |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

// The bytes with the face block at offset replaced by face.
Bytes WithFaceAt(const Bytes& bytes, std::size_t offset, const FaceValues& face) {
    SaveGameImage image;
    image.bytes = bytes;
    image.faceBlockOffset = offset;
    return WithFaceBlock(image, face);
}

class FacePatchPlayersRecordTest : public testing::Test {
protected:
    TempDir dir;
    std::string savePath = dir.Path("save.ess");
    FaceValues faceGen = SampleRaceValues(6);
    CMyFile saveFile;

    // The save game after the patch, FaceGen values taken as they are.
    Bytes Patched(const Bytes& content, PatchResult expected) {
        WriteFileBytes(savePath, content);
        EXPECT_TRUE(saveFile.Open(savePath, CMyFile::Mode::ReadWrite));
        EXPECT_EQ(PatchPlayerFace(saveFile, savePath, FileStatus(), faceGen, FaceValues{}, BlendMode::AllowRacial,
                                  BlendMode::AllowRacial, NameAloneSearch::Allowed),
                  expected);
        saveFile.Close();
        return ReadFileBytes(savePath);
    }

    FaceBlockSearch Search(const Bytes& content) {
        WriteFileBytes(savePath, content);
        CMyFile file;
        EXPECT_TRUE(file.Open(savePath, CMyFile::Mode::Read));
        return FindFaceBlock(file, savePath, NameAloneSearch::Allowed);
    }
};

struct StructureDamage {
    const char* what;
    std::function<void(Bytes&, const SaveGameImage&)> apply;
};

// Damages far from every copy of the name.
const StructureDamage kDamages[] = {
    {"one world space more than the file holds",
     [](Bytes& b, const SaveGameImage&) { PutU32(b, b.size() - 12, U32At(b, b.size() - 12) + 1); }},
    {"a byte more at the end", [](Bytes& b, const SaveGameImage&) { b.push_back(0); }},
    {"one change record more than the file holds",
     [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset + 4, i.changeRecordCount + 1); }},
    {"the form ID array's offset a byte off",
     [](Bytes& b, const SaveGameImage& i) { PutU32(b, i.globalDataOffset, U32At(b, i.globalDataOffset) + 1); }},
};

}  // namespace

TEST_F(FacePatchPlayersRecordTest, NamesakesCopyBeforeThePlayersRecordIsPassedOverAndThePlayersRecordGetsTheFace) {
    const SaveGameImage image = SaveWithNamesake();
    ASSERT_EQ(image.namesakeFaceBlockOffsets.size(), 1u);
    ASSERT_LT(image.namesakeFaceBlockOffsets[0], image.playerDataBegin);

    const FaceBlockSearch search = Search(image.bytes);
    EXPECT_EQ(search.result, PatchResult::Found);
    EXPECT_EQ(search.offset, image.faceBlockOffset);
    EXPECT_TRUE(search.structureRead);
    EXPECT_EQ(search.structureProblem, "");

    EXPECT_EQ(Patched(image.bytes, PatchResult::Found), WithFaceBlock(image, faceGen));
}

TEST_F(FacePatchPlayersRecordTest, DamagedStructureFallsBackToTheNameAloneWhichLeadsToTheNamesake) {
    const SaveGameImage image = SaveWithNamesake();
    for (const StructureDamage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        Bytes damaged = image.bytes;
        damage.apply(damaged, image);

        const FaceBlockSearch search = Search(damaged);
        EXPECT_EQ(search.result, PatchResult::Found);
        EXPECT_EQ(search.offset, image.namesakeFaceBlockOffsets[0]);
        EXPECT_FALSE(search.structureRead);
        EXPECT_NE(search.structureProblem, "");

        EXPECT_EQ(Patched(damaged, PatchResult::Found),
                  WithFaceAt(damaged, image.namesakeFaceBlockOffsets[0], faceGen));
    }
}

TEST_F(FacePatchPlayersRecordTest, PlayersRecordWithoutItsStoredCopyGetsNothingWhateverLiesOutsideIt) {
    const SaveGameImage image = SaveWithNamesake();
    const std::size_t lengthByte = image.faceNameOffset - 1;
    const std::size_t zeroByte = image.faceNameOffset + std::string("Kestrova Tern").size();
    const auto changed = [&](std::size_t at, const std::string& bytes) {
        Bytes content = image.bytes;
        std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(at));
        return content;
    };
    const struct {
        const char* what;
        Bytes content;
    } cases[] = {
        {"a length byte one too large", changed(lengthByte, "\x0F")},
        {"no zero byte after the name", changed(zeroByte, "\x01")},
        {"followed by MODL", changed(zeroByte + 1, "MODL")},
        {"the name changed", changed(image.faceNameOffset, "Kestrova Fern")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Search(c.content).structureRead);
        EXPECT_EQ(Patched(c.content, PatchResult::NotFound), c.content);
    }
}

// The player's record made to begin 4 bytes later, those bytes given to the
// namesake's record before it: the face block that the player's copy leads to
// would begin before the player's data.
TEST_F(FacePatchPlayersRecordTest, FaceBlockThatWouldBeginBeforeThePlayersRecordIsNotTaken) {
    SaveGameSpec spec;
    spec.namesakeCount = 1;
    spec.fillerSize = 0;
    const SaveGameImage image = BuildSaveGame(spec);
    ASSERT_EQ(image.faceBlockOffset, image.playerDataBegin);
    const Bytes& whole = image.bytes;
    const auto at = [&](std::size_t offset) { return whole.begin() + static_cast<std::ptrdiff_t>(offset); };
    Bytes moved(whole.begin(), at(image.playerRecordOffset));
    moved.insert(moved.end(), at(image.playerDataBegin), at(image.playerDataBegin + 4));
    Bytes header(at(image.playerRecordOffset), at(image.playerDataBegin));
    const auto size = static_cast<std::uint16_t>(image.playerDataEnd - image.playerDataBegin - 4);
    header[10] = static_cast<std::uint8_t>(size);
    header[11] = static_cast<std::uint8_t>(size >> 8);
    AppendBytes(moved, header);
    moved.insert(moved.end(), at(image.playerDataBegin + 4), whole.end());
    const std::size_t namesakeSize = image.firstChangeRecordOffset + 10;
    moved[namesakeSize] = static_cast<std::uint8_t>(moved[namesakeSize] + 4);
    ASSERT_EQ(moved.size(), whole.size());

    WriteFileBytes(savePath, moved);
    CMyFile file;
    ASSERT_TRUE(file.Open(savePath, CMyFile::Mode::Read));
    const SaveGameReading reading = ReadSaveGame(file);
    file.Close();
    ASSERT_TRUE(reading.structure) << reading.problem;
    EXPECT_EQ(reading.structure->player.dataBegin, image.playerDataBegin + 4);
    EXPECT_FALSE(reading.structure->player.faceBlockOffset);

    EXPECT_EQ(Patched(moved, PatchResult::NotFound), moved);
}

}  // namespace kestrova
