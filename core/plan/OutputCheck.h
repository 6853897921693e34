#pragma once
// The outputs of a conversion plan, checked before anything is written: no file
// the run writes (a texture, the backup, an exported face) may be one it reads,
// another it writes, or one of the game's files, under any name or link; a file
// already there is replaced only when the user asked.

#include <optional>
#include <string>
#include <vector>

#include "core/files/RunFiles.h"
#include "core/plan/ConversionPlan.h"

namespace kestrova {

struct OutputCheck {
    enum class Outcome {
        Clear,
        SameFile,  // output leads to same, by identity
        Exists,    // output exists already, and replacing it was not asked
    };
    Outcome outcome = Outcome::Clear;
    RunFileRole role = RunFileRole::Texture;  // the output refused
    std::string output;
    std::optional<RunFile> same;
};

// One output against the others; an existing file (a regular one) is refused
// unless replace.
OutputCheck CheckOutput(RunFileRole role, const std::string& output, const std::vector<RunFile>& others, bool replace);

// The plan's textures and the save game's backup, against the face file, the
// race's file, the save game, gameFiles (core/files/GameDataFiles.h) and each
// other; the face may be the backup when FaceIsTheBackup (the undo) and the
// backup is kept, which rewriteBackup does not. An existing texture is
// refused unless replace. The first refusal, in that order.
OutputCheck CheckPlannedOutputs(const ConversionPlan& plan, const std::vector<RunFile>& gameFiles, bool replace,
                                bool rewriteBackup);

}  // namespace kestrova
