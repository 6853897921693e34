/*
 * Checks the files a run will write before it writes them. A clash with another file of the run is
 * looked for first, and only then whether a file already exists, which the replace flag can allow.
 * The first finding is returned and ends the check.
 */
#include "core/plan/OutputCheck.h"

#include "core/conversion/SaveFile.h"
#include "core/files/FileSystem.h"

namespace kestrova {

namespace {

OutputCheck SameFileAs(RunFileRole role, const std::string& output, const std::vector<RunFile>& others) {
    OutputCheck check;
    check.role = role;
    check.output = output;
    check.same = FindSameFile(output, others);
    if (check.same) check.outcome = OutputCheck::Outcome::SameFile;
    return check;
}

OutputCheck ExistingOutput(RunFileRole role, const std::string& output, bool replace) {
    OutputCheck check;
    check.role = role;
    check.output = output;
    if (!replace && FileExists(output)) check.outcome = OutputCheck::Outcome::Exists;
    return check;
}

}  // namespace

// The replace flag has no say in the first test: agreeing to replace a file does not allow
// overwriting one the run itself uses.
OutputCheck CheckOutput(RunFileRole role, const std::string& output, const std::vector<RunFile>& others, bool replace) {
    const OutputCheck same = SameFileAs(role, output, others);
    return same.outcome != OutputCheck::Outcome::Clear ? same : ExistingOutput(role, output, replace);
}

OutputCheck CheckPlannedOutputs(const ConversionPlan& plan, const std::vector<RunFile>& gameFiles, bool replace,
                                bool rewriteBackup) {
    const std::string backup = BackupPath(plan.saveFilePath);
    // The face file must stay first, as the backup check below removes it by position.
    std::vector<RunFile> inputs = {{RunFileRole::FaceFile, plan.faceFilePath},
                                   {RunFileRole::RaceFile, plan.raceFilePath},
                                   {RunFileRole::SaveGame, plan.saveFilePath}};
    inputs.insert(inputs.end(), gameFiles.begin(), gameFiles.end());
    std::vector<RunFile> textures;
    for (const std::string& texture : plan.texturePaths) textures.push_back({RunFileRole::Texture, texture});

    for (std::size_t i = 0; i < textures.size(); ++i) {
        std::vector<RunFile> others = inputs;
        others.push_back({RunFileRole::Backup, backup});
        // Only the textures before this one are added, so it is not compared with itself and each
        // pair is tested once: of three, the third is tested against the first and second.
        others.insert(others.end(), textures.begin(), textures.begin() + static_cast<std::ptrdiff_t>(i));
        const OutputCheck check = SameFileAs(RunFileRole::Texture, textures[i].path, others);
        if (check.outcome != OutputCheck::Outcome::Clear) return check;
    }
    std::vector<RunFile> others = inputs;
    others.insert(others.end(), textures.begin(), textures.end());
    // The undo: the backup taken as the face is kept as it is.
    if (FaceIsTheBackup(plan) && !rewriteBackup) others.erase(others.begin());
    if (const OutputCheck check = SameFileAs(RunFileRole::Backup, backup, others);
        check.outcome != OutputCheck::Outcome::Clear) {
        return check;
    }
    // Runs after all the clash tests, so an existing texture does not hide a clash further on. The
    // backup is not tested for existence here.
    for (const RunFile& texture : textures) {
        const OutputCheck check = ExistingOutput(RunFileRole::Texture, texture.path, replace);
        if (check.outcome != OutputCheck::Outcome::Clear) return check;
    }
    return {};
}

}  // namespace kestrova
