// Items that the player named after their character hold copies of the name
// before the player's own record; only the player's copy, stored as the game
// stores that name, leads to the face block.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/conversion/FacePatch.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Gives 0.5, 1.5, 2.5 and so on. No two values are equal, so a block written in the wrong order or
// a few places off cannot pass for the right one.
FaceValues CountingValues() {
    FaceValues values{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        values[i] = 0.5f + static_cast<float>(i);
    }
    return values;
}

class FacePatchPlayerNamedItemTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string savePath = dir.Path("save.ess");
    FaceValues faceGen = CountingValues();
    CMyFile saveFile;

    // The save game after the patch, FaceGen values taken as they are.
    Bytes Patched(const Bytes& content, PatchResult expected) {
        // Writes the whole file anew, so no case builds on what the patch did in the one before.
        WriteFileBytes(savePath, content);
        EXPECT_TRUE(saveFile.Open(savePath, CMyFile::Mode::ReadWrite));
        EXPECT_EQ(PatchPlayerFace(saveFile, savePath, FileStatus(), faceGen, FaceValues{}, BlendMode::AllowRacial,
                                  BlendMode::AllowRacial, NameAloneSearch::Allowed),
                  expected);
        // Closed before the read, so the bytes are those of the finished file, and so that the
        // next case can open saveFile again.
        saveFile.Close();
        return ReadFileBytes(savePath);
    }
};

}  // namespace

TEST_F(FacePatchPlayerNamedItemTest, RealSaveGetsTheFaceAtThePlayersRecordWhateverThePotionIsCalled) {
    const std::vector<PotionName> potions = PlayerNamedPotions();
    // Putting the first potion's own name in must give back the real file unchanged. If it does
    // not, the other names would land in the wrong place and the loop would prove nothing, so the
    // test stops.
    ASSERT_EQ(RealSaveWithPotionName(potions[0].subrecord), ReadFileBytes(RealSavePath(KherosSave())))
        << "the potion's name subrecord is where the test data's notes say";
    for (const PotionName& potion : potions) {
        SCOPED_TRACE(potion.what);
        SaveGameImage save;
        save.bytes = RealSaveWithPotionName(potion.subrecord);
        // The same offset serves for every potion, so the renamed saves must keep the face block
        // where the real one has it.
        save.faceBlockOffset = KherosSave().faceBlockOffset;
        EXPECT_EQ(Patched(save.bytes, PatchResult::Found), WithFaceBlock(save, faceGen));
    }
}

TEST_F(FacePatchPlayerNamedItemTest, GeneratedSaveGetsTheFaceAtThePlayersRecordAfterSpellsNamedAfterThePlayer) {
    const struct {
        const char* name;
        std::vector<std::string> spells;
    } cases[] = {
        {"exactly the player's name", {"Kestrova Tern"}},
        {"the player's name and more letters", {"Kestrova Tern's Flame"}},
        {"the player's name inside", {"Wrath of Kestrova Tern Unbound"}},
        {"the player's name at the end", {"Wrath of Kestrova Tern"}},
        {"several, among other spells", {"Kestrova Tern", "Fire Bite", "Kestrova Terns", "Kestrova Tern"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveGameSpec spec;
        spec.fillerSize = 1000;  // room for a face block before each spell
        spec.decoyCount = 1;
        spec.createdSpells = c.spells;
        const SaveGameImage image = BuildSaveGame(spec);
        // The whole file is compared, so a face written before one of the spells fails twice over:
        // the bytes there have changed and the player's block has not.
        EXPECT_EQ(Patched(image.bytes, PatchResult::Found), WithFaceBlock(image, faceGen));
    }
}

// Each case spoils one thing about the stored copy. In front of the name stands a length byte that
// counts the zero byte at its end: "Kestrova Tern" has 13 characters, so 14 is right, and both 15
// and 13 must be refused.
TEST_F(FacePatchPlayerNamedItemTest, CopiesNotStoredAsTheGameStoresTheNameAreNotFoundAndUntouched) {
    SaveGameSpec spec;
    spec.fillerSize = 1000;
    const SaveGameImage image = BuildSaveGame(spec);
    const std::size_t lengthByte = image.faceNameOffset - 1;
    const std::size_t zeroByte = image.faceNameOffset + spec.playerName.size();
    // Works on a copy of the image, so each case differs from a good save game in a single byte.
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = image.bytes;
        bytes[at] = value;
        return bytes;
    };
    // A save game without any player's record. The 1000 bytes of filler leave room for a face
    // block before the spell's name, so it is the way the name is stored, not its position, that
    // must rule it out.
    Bytes spellOnly = BuildSaveGameHeader(spec.playerName, static_cast<std::uint8_t>(spec.playerName.size() + 1));
    spellOnly.insert(spellOnly.end(), 1000, 0xEE);
    AppendItemName(spellOnly, spec.playerName, "SPIT");
    spellOnly.insert(spellOnly.end(), 100, 0xEE);

    const struct {
        const char* name;
        Bytes content;
    } cases[] = {
        {"no length byte before the name", changed(lengthByte, 0xEE)},
        {"a length byte one too large", changed(lengthByte, static_cast<std::uint8_t>(spec.playerName.size() + 2))},
        {"a length byte of the name's length", changed(lengthByte, static_cast<std::uint8_t>(spec.playerName.size()))},
        {"no zero byte after the name", changed(zeroByte, 0x01)},
        {"only a spell's name", spellOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is both input and expected result: when nothing is found, not one byte may
        // change.
        EXPECT_EQ(Patched(c.content, PatchResult::NotFound), c.content);
    }
}

}  // namespace kestrova
