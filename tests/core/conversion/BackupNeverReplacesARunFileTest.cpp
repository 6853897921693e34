// The backup's name may lead to the save game itself, to the face file, the
// race's file or a texture the run wrote, by a hard link or a symbolic link:
// the conversion then does nothing at all, and says which file it would have
// replaced.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/conversion/Conversion.h"
#include "core/conversion/SaveFile.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FolderSnapshot.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// The kind of link put under the backup's name. A hard link is a second name for the same file,
// while a symbolic link is an entry of its own that holds a path. Through either one, a plain
// write to the backup's name would land in the target.
enum class Link { Hard, Symbolic };

// The target serves twice: it picks the file the link leads to, and it is the role expected in the
// result. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct Case {
    const char* name;
    RunFileRole target;
    Link link;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class BackupNeverReplacesARunFileTest : public testing::TestWithParam<Case> {
protected:
    // All four files must exist before a test body runs, because a hard link can only be made to
    // an existing file.
    BackupNeverReplacesARunFileTest() {
        WriteFileBytes(savePath, BuildSaveGame().bytes);
        WriteFileBytes(facePath, BuildFaceGenFile(SampleCoefficients(2), Bytes{0xFF, 0xD8, 0xFF, 0xD9}));
        WriteFileBytes(racePath, BuildPlugin({RaceRecord("Imperial", SampleRaceValues(3))}));
        WriteFileBytes(texturePath, Bytes{0xFF, 0xD8, 0xFF, 0xD9});
        values.fill(0.5f);
    }

    // The roles without a file in this fixture share the save game's path; of the roles that end
    // there, the cases use only SaveGame.
    std::string PathOf(RunFileRole role) const {
        switch (role) {
        case RunFileRole::FaceFile:
            return facePath;
        case RunFileRole::RaceFile:
            return racePath;
        case RunFileRole::Texture:
            return texturePath;
        case RunFileRole::SaveGame:
        case RunFileRole::Backup:
        case RunFileRole::GameFile:
        case RunFileRole::ExportedFace:
            break;
        }
        return savePath;
    }
    // The save game is left out, since ConvertSaveGame gets its path as the first argument; the
    // cases that link to it still expect the role SaveGame.
    std::vector<RunFile> OtherRunFiles() const {
        return {
            {RunFileRole::FaceFile, facePath}, {RunFileRole::RaceFile, racePath}, {RunFileRole::Texture, texturePath}};
    }
    ConversionResult Convert() {
        NoBackupQuestions questions;
        return ConvertSaveGame(savePath, values, values, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen,
                               NameAloneSearch::Refused, questions, OtherRunFiles());
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order of their declaration.
    TempDir dir;
    const std::string savePath = dir.Path("save.ess");
    const std::string backupPath = BackupPath(savePath);
    const std::string facePath = dir.Path("face.fg");
    const std::string racePath = dir.Path("races.esp");
    const std::string texturePath = dir.Path("face.jpg");
    FaceValues values{};
};

TEST_P(BackupNeverReplacesARunFileTest, DoesNothingAndNamesTheFile) {
    const Case& c = GetParam();
    const std::string target = PathOf(c.target);
    if (c.link == Link::Hard) {
        fs::create_hard_link(fs::u8path(target), fs::u8path(backupPath));
    } else {
        fs::create_symlink(fs::u8path(target), fs::u8path(backupPath));
    }
    // Taken once the link is in place, so the link belongs to the expected state and the last
    // comparison shows only what the conversion did.
    const FolderSnapshot before = TakeFolderSnapshot(dir.Root());

    const ConversionResult result = Convert();

    EXPECT_EQ(result.outcome, ConversionOutcome::BackupIsInput);
    EXPECT_FALSE(result.backup);
    // Stops the test here, because the next two lines read through the value.
    ASSERT_TRUE(result.backupTarget);
    EXPECT_EQ(result.backupTarget->role, c.target);
    EXPECT_EQ(result.backupTarget->path, target);
    EXPECT_EQ(TakeFolderSnapshot(dir.Root()), before);
}

// Creating a symbolic link on Windows normally takes a special right, so only the hard links are
// tried there.
const Case kCases[] = {
    {"HardLinkToTheSaveGame", RunFileRole::SaveGame, Link::Hard},
    {"HardLinkToTheFaceFile", RunFileRole::FaceFile, Link::Hard},
    {"HardLinkToTheRaceFile", RunFileRole::RaceFile, Link::Hard},
    {"HardLinkToTheTexture", RunFileRole::Texture, Link::Hard},
#ifndef _WIN32
    {"SymbolicLinkToTheSaveGame", RunFileRole::SaveGame, Link::Symbolic},
    {"SymbolicLinkToTheFaceFile", RunFileRole::FaceFile, Link::Symbolic},
    {"SymbolicLinkToTheRaceFile", RunFileRole::RaceFile, Link::Symbolic},
    {"SymbolicLinkToTheTexture", RunFileRole::Texture, Link::Symbolic},
#endif
};

INSTANTIATE_TEST_SUITE_P(Links, BackupNeverReplacesARunFileTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The copy goes to a temporary file beside the backup. Made only under a free
// name, it passes over a link to any file of the user's that sits there.
TEST_F(BackupNeverReplacesARunFileTest, TheTemporaryFilePassesOverLinksUnderItsName) {
    // Takes the first names the temporary file could have, ".tmp" and, off Windows, ".tmp1" as
    // well, so the copy has to go to yet another name.
    fs::create_hard_link(fs::u8path(facePath), fs::u8path(backupPath + ".tmp"));
#ifndef _WIN32
    fs::create_symlink(fs::u8path(racePath), fs::u8path(backupPath + ".tmp1"));
#endif
    // Read before the conversion, which changes the save game; the backup must equal these bytes.
    const Bytes save = ReadFileBytes(savePath);
    FolderSnapshot expected = TakeFolderSnapshot(dir.Root());

    const ConversionResult result = Convert();

    ASSERT_EQ(result.outcome, ConversionOutcome::Converted);
    ASSERT_TRUE(result.backup);
    EXPECT_EQ(result.backup->outcome, BackupResult::Made);
    EXPECT_EQ(ReadFileBytes(backupPath), save);
    FolderSnapshot after = TakeFolderSnapshot(dir.Root());
    // The save game and its new backup are the only entries allowed to differ. With them gone,
    // equality means that the links and their targets are as before and that no temporary file
    // stayed behind.
    after.erase("save.ess");
    after.erase("save.ess.kstrv_bak");
    expected.erase("save.ess");
    EXPECT_EQ(after, expected);
}

}  // namespace

}  // namespace kestrova
