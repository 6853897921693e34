#include "core/plan/OutputCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/conversion/SaveFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

using Outcome = OutputCheck::Outcome;

// Where the run's outputs lead, set up before the check.
enum class Setup {
    Apart,                  // every output at a free name of its own
    TextureIsTheSave,       // the texture's name a hard link to the save game
    TextureIsAGameFile,     // the texture's name the master file's
    TexturesAreOne,         // two textures by two names of one file
    BackupIsTheFaceFile,    // the backup's name a hard link to a FaceGen face
    BackupIsTheFaceSave,    // the backup is the save game taken as the face: the undo
    TextureExists,          // a file stands at the texture's name
};

struct OutputCase {
    const char* name;
    Setup setup;
    bool replace;
    bool rewriteBackup;
    Outcome outcome;
    RunFileRole refused;  // the output refused
    RunFileRole same;     // with SameFile: the file it leads to
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class OutputCheckTest : public testing::TestWithParam<OutputCase> {};

}  // namespace

TEST_P(OutputCheckTest, RefusesAnOutputThatLeadsToAFileOfTheRunOrOneThere) {
    const OutputCase& c = GetParam();
    TempDir dir;
    ConversionPlan plan;
    plan.faceFilePath = dir.Path("face.fg");
    plan.raceFilePath = dir.Path("races.esp");
    plan.saveFilePath = dir.Path("save.ess");
    const std::string master = dir.Path("Oblivion.esm");
    for (const std::string& path : {plan.faceFilePath, plan.raceFilePath, plan.saveFilePath, master}) {
        WriteFileBytes(path, Bytes(16, 0x42));
    }
    plan.texturePaths = {dir.Path("face.jpg")};
    const std::string backup = BackupPath(plan.saveFilePath);
    switch (c.setup) {
    case Setup::Apart:
        break;
    case Setup::TextureIsTheSave:
        fs::create_hard_link(fs::u8path(plan.saveFilePath), fs::u8path(plan.texturePaths[0]));
        break;
    case Setup::TextureIsAGameFile:
        plan.texturePaths = {master};
        break;
    case Setup::TexturesAreOne:
        plan.texturePaths.push_back(dir.Path("./face.jpg"));
        break;
    case Setup::BackupIsTheFaceFile:
        fs::create_hard_link(fs::u8path(plan.faceFilePath), fs::u8path(backup));
        break;
    case Setup::BackupIsTheFaceSave:
        plan.faceFilePath = backup;
        plan.faceSave = FaceSave{};
        WriteFileBytes(backup, Bytes(16, 0x42));
        break;
    case Setup::TextureExists:
        WriteFileBytes(plan.texturePaths[0], Bytes(4, 1));
        break;
    }

    const OutputCheck check =
        CheckPlannedOutputs(plan, {{RunFileRole::GameFile, master}}, c.replace, c.rewriteBackup);
    ASSERT_EQ(check.outcome, c.outcome);
    if (c.outcome == Outcome::Clear) return;
    EXPECT_EQ(check.role, c.refused);
    EXPECT_EQ(check.output, c.refused == RunFileRole::Backup ? backup : plan.texturePaths.back());
    if (c.outcome == Outcome::SameFile) {
        ASSERT_TRUE(check.same);
        EXPECT_EQ(check.same->role, c.same);
    }
}

using Role = RunFileRole;

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputCheckTest,
    testing::Values(
        OutputCase{"EveryOutputApart", Setup::Apart, false, false, Outcome::Clear, Role::Texture, Role::Texture},
        OutputCase{"ATextureLinkedToTheSave", Setup::TextureIsTheSave, true, false, Outcome::SameFile, Role::Texture,
                   Role::SaveGame},
        OutputCase{"ATextureOnAGameFile", Setup::TextureIsAGameFile, true, false, Outcome::SameFile, Role::Texture,
                   Role::GameFile},
        OutputCase{"TwoTexturesOfOneFile", Setup::TexturesAreOne, true, false, Outcome::SameFile, Role::Texture,
                   Role::Texture},
        OutputCase{"ABackupLinkedToTheFaceFile", Setup::BackupIsTheFaceFile, false, false, Outcome::SameFile,
                   Role::Backup, Role::FaceFile},
        OutputCase{"TheBackupTakenAsTheFaceAndKept", Setup::BackupIsTheFaceSave, false, false, Outcome::Clear,
                   Role::Backup, Role::FaceFile},
        OutputCase{"TheBackupTakenAsTheFaceToBeRewritten", Setup::BackupIsTheFaceSave, false, true,
                   Outcome::SameFile, Role::Backup, Role::FaceFile},
        OutputCase{"ATextureThereAlready", Setup::TextureExists, false, false, Outcome::Exists, Role::Texture,
                   Role::Texture},
        OutputCase{"ATextureThereAlreadyReplaced", Setup::TextureExists, true, false, Outcome::Clear, Role::Texture,
                   Role::Texture}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace kestrova
