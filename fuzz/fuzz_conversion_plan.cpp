// Any input as a save game, through the conversion plan's steps as both front
// ends take them: the save game as the face (its player's face read from its
// structure alone), then as the save to convert (opened once and held, its
// face block found), then the plan carried out on the file held. The input's
// first byte picks the blend modes (its value modulo 9) and, from its top
// bit, whether the face may be found by the player's name alone; the rest is
// the save game.
//
// Checked on every input, against a model of the save game's structure: the
// face step reads the model's face block, or tells the damage or the missing
// block, and never takes a race without the game; the save step's outcome and
// block are the model's; carrying out converts exactly when the step found the
// block, changing only its 520 bytes, with the backup an exact copy, and
// otherwise leaves the save game as it was. Nothing else is written.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/conversion/SaveFile.h"
#include "core/plan/FaceStep.h"
#include "core/plan/PlanExecution.h"
#include "core/plan/SaveStep.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SaveGameModel.h"
#include "fuzz/SaveGameMutator.h"
#include "tests/fixtures/PluginFixture.h"

namespace kestrova {

namespace {

const char kSignature[] = "TES4SAVEGAME";
const BlendMode kModes[] = {BlendMode::Keep, BlendMode::AllowRacial, BlendMode::ForceFaceGen};

// Rewrites a backup left by the input before; going on without one never comes.
class RewritingQuestions : public BackupQuestions {
public:
    bool RewriteBackup(const std::string&, const std::string&) override { return true; }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override {
        FUZZ_CHECK(!"a backup can always be made in the fuzz folder");
        return false;
    }
};

bool HasSignature(const Bytes& save) {
    return save.size() >= sizeof kSignature - 1 && std::memcmp(save.data(), kSignature, sizeof kSignature - 1) == 0;
}

// The face step on the save game as the face, without an installed game.
void CheckFaceStep(const std::string& savePath, const Bytes& save, const ModelSaveGame& model) {
    ConversionPlan plan;
    bool askedForTheGame = false;
    const FaceStep step = PlanFace(plan, savePath, [&] {
        askedForTheGame = true;
        return MasterLocation{{}, "no game"};
    });
    if (!HasSignature(save)) {
        FUZZ_CHECK(!step.isSaveGame && !askedForTheGame);
        return;
    }
    FUZZ_CHECK(step.isSaveGame && step.outcome != FaceStepOutcome::Planned && !plan.faceSave);
    if (!model.structureReadable) {
        FUZZ_CHECK(step.outcome == FaceStepOutcome::SaveDamaged && !step.problem.empty());
    } else if (!model.faceBlock) {
        FUZZ_CHECK(step.outcome == FaceStepOutcome::FaceNotFound);
    } else {
        FUZZ_CHECK(step.outcome == FaceStepOutcome::RaceNotPlanned);
        FUZZ_CHECK(step.save.blockOffset == *model.faceBlock);
        FUZZ_CHECK(std::memcmp(step.save.block.data(), save.data() + *model.faceBlock, kFaceBlockSize) == 0);
        FUZZ_CHECK(step.race.outcome ==
                   (model.race ? RaceStepOutcome::NoMasterFile : RaceStepOutcome::SaveRaceUnknown));
        FUZZ_CHECK(askedForTheGame == model.race.has_value());
    }
}

}  // namespace

// Mutations that keep the save game's sizes agreeing with what they count,
// past the first byte.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return MutateSaveGameAfterFirstByte(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size == 0) return 0;
    const Bytes save(input + 1, input + size);
    const TempDir& folder = FuzzFolder();
    ConversionPlan plan;
    plan.saveFilePath = folder.Path("save.ess");
    plan.faceGenValues.fill(0.5f);
    plan.raceValues = SampleRaceValues(4);
    plan.shapeMode = kModes[input[0] % 9 / 3];
    plan.toneMode = kModes[input[0] % 3];
    plan.nameAlone = input[0] & 0x80 ? NameAloneSearch::Allowed : NameAloneSearch::Refused;
    const std::string backupPath = BackupPath(plan.saveFilePath);
    WriteFileBytes(plan.saveFilePath, save);
    const ModelSaveGame model = ModelReadSaveGame(save);

    CheckFaceStep(plan.saveFilePath, save, model);

    SaveStep step = PlanSave(plan);
    FUZZ_CHECK(step.save.IsOpen());
    if (!HasSignature(save)) {
        FUZZ_CHECK(step.outcome == SaveStepOutcome::NotSaveGame);
        return 0;
    }
    if (model.structureReadable) {
        FUZZ_CHECK(step.outcome == (model.faceBlock ? SaveStepOutcome::Planned : SaveStepOutcome::FaceNotFound));
        if (model.faceBlock) FUZZ_CHECK(step.block.offset == *model.faceBlock);
    } else if (plan.nameAlone == NameAloneSearch::Refused) {
        FUZZ_CHECK(step.outcome == SaveStepOutcome::Damaged);
    }

    RewritingQuestions questions;
    const std::uint64_t block = step.block.offset;
    const SaveStepOutcome planned = step.outcome;
    const ConversionResult result = CarryOutPlan(plan, step, questions);
    FUZZ_CHECK(!step.save.IsOpen());
    const Bytes after = ReadFileBytes(plan.saveFilePath);
    switch (planned) {
    case SaveStepOutcome::Planned:
        FUZZ_CHECK(result.outcome == ConversionOutcome::Converted);
        FUZZ_CHECK(after.size() == save.size() && block + kFaceBlockSize <= save.size());
        FUZZ_CHECK(std::memcmp(after.data(), save.data(), block) == 0);
        FUZZ_CHECK(std::memcmp(after.data() + block + kFaceBlockSize, save.data() + block + kFaceBlockSize,
                               save.size() - block - kFaceBlockSize) == 0);
        FUZZ_CHECK(ReadFileBytes(backupPath) == save);
        break;
    case SaveStepOutcome::Damaged:
        FUZZ_CHECK(result.outcome == ConversionOutcome::SaveDamaged && after == save);
        break;
    default:
        // The face block not found, or its search failing: nothing written to the save game.
        FUZZ_CHECK(result.outcome == ConversionOutcome::FaceNotFound ||
                   result.outcome == ConversionOutcome::FileFailed);
        FUZZ_CHECK(after == save && ReadFileBytes(backupPath) == save);
        break;
    }
    const std::vector<std::string> entries = FolderEntries(folder.Root());
    for (const std::string& entry : entries) FUZZ_CHECK(entry == "save.ess" || entry == "save.ess.kstrv_bak");
    return 0;
}

}  // namespace kestrova
