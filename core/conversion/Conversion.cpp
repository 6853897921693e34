#include "core/conversion/Conversion.h"

#include "core/conversion/FacePatch.h"
#include "core/files/FileError.h"
#include "core/files/FileStatus.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

namespace {

// Whether the backup's name leads to the save game or another file of the run.
bool BackupIsInput(const std::string& savePath, const std::vector<RunFile>& otherRunFiles, ConversionResult& result) {
    std::vector<RunFile> runFiles = {{RunFileRole::SaveGame, savePath}};
    runFiles.insert(runFiles.end(), otherRunFiles.begin(), otherRunFiles.end());
    result.backupTarget = FindSameFile(BackupPath(savePath), runFiles);
    if (result.backupTarget) result.outcome = ConversionOutcome::BackupIsInput;
    return result.backupTarget.has_value();
}

// The steps in their order; what they gave so far is already in result when
// a file error leaves.
void RunConversion(OpenedSave& save, const FaceValues& faceGenValues, const FaceValues& raceValues, BlendMode shapeMode,
                   BlendMode toneMode, NameAloneSearch nameAlone, BackupQuestions& questions,
                   const std::vector<RunFile>& otherRunFiles, const std::function<void()>& beforeFace,
                   ConversionResult& result) {
    if (!save.IsOpen()) {
        result.outcome = ConversionOutcome::CannotOpen;
        return;
    }
    if (BackupIsInput(save.path, otherRunFiles, result)) return;
    // Told before the backup, so that a refused save game is left as it was found.
    if (!save.reading.structure && nameAlone == NameAloneSearch::Refused) {
        result.structureProblem = save.reading.problem;
        result.outcome = ConversionOutcome::SaveDamaged;
        return;
    }

    CMyFile& saveFile = *save.file;
    const AskYesNo ask = [&questions](const std::string& text, const std::string& caption) {
        return text == kRewriteBackupQuestion ? questions.RewriteBackup(text, caption)
                                              : questions.GoOnWithoutBackup(text, caption);
    };
    result.backup = BackupSaveFile(save.path, saveFile, ask);
    if (result.backup->outcome == BackupResult::Abandon) {
        result.outcome = ConversionOutcome::Abandoned;
        return;
    }
    if (beforeFace) beforeFace();

    const FaceBlockSearch search = FindFaceBlock(saveFile, save.path, save.reading, nameAlone);
    if (search.result != PatchResult::Found || PatchFaceBlock(saveFile, save.path, save.status, search, faceGenValues,
                                                              raceValues, shapeMode, toneMode) != PatchResult::Found) {
        result.outcome = ConversionOutcome::FaceNotFound;
        return;
    }
    result.outcome = ConversionOutcome::Converted;
}

ConversionResult Failed(const FileError& error) {
    ConversionResult result;
    result.outcome = ConversionOutcome::FileFailed;
    result.failedFile = error.Path();
    result.failureReason = error.Reason();
    return result;
}

}  // namespace

ConversionResult ConvertOpenedSave(OpenedSave& save, const FaceValues& faceGenValues, const FaceValues& raceValues,
                                   BlendMode shapeMode, BlendMode toneMode, NameAloneSearch nameAlone,
                                   BackupQuestions& questions, const std::vector<RunFile>& otherRunFiles,
                                   const std::function<void()>& beforeFace) {
    ConversionResult result;
    try {
        RunConversion(save, faceGenValues, raceValues, shapeMode, toneMode, nameAlone, questions, otherRunFiles,
                      beforeFace, result);
    } catch (const FileError& error) {
        const std::optional<BackupResult> backup = result.backup;
        result = Failed(error);
        result.backup = backup;
    }
    if (save.file) save.file->Close();
    return result;
}

ConversionResult ConvertSaveGame(const std::string& savePath, const FaceValues& faceGenValues,
                                 const FaceValues& raceValues, BlendMode shapeMode, BlendMode toneMode,
                                 NameAloneSearch nameAlone, BackupQuestions& questions,
                                 const std::vector<RunFile>& otherRunFiles, const std::function<void()>& beforeFace) {
    ConversionResult result;
    if (BackupIsInput(savePath, otherRunFiles, result)) return result;
    OpenedSave save;
    try {
        save = OpenSaveForConversion(savePath);
    } catch (const FileError& error) {
        return Failed(error);
    }
    return ConvertOpenedSave(save, faceGenValues, raceValues, shapeMode, toneMode, nameAlone, questions, otherRunFiles,
                             beforeFace);
}

}  // namespace kestrova
