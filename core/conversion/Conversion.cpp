#include "core/conversion/Conversion.h"

#include "core/conversion/FacePatch.h"
#include "core/files/FileError.h"
#include "core/files/FileStatus.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

namespace {

// The steps in their order. The save game is a local of this function, so a
// file error leaving it closes the file on the way out; what the steps gave
// so far is already in result.
void RunConversion(const std::string& savePath, const FaceValues& faceGenValues, const FaceValues& raceValues,
                   BlendMode shapeMode, BlendMode toneMode, NameAloneSearch nameAlone, BackupQuestions& questions,
                   const std::vector<RunFile>& otherRunFiles, const std::function<void()>& beforeFace,
                   ConversionResult& result) {
    std::vector<RunFile> runFiles = {{RunFileRole::SaveGame, savePath}};
    runFiles.insert(runFiles.end(), otherRunFiles.begin(), otherRunFiles.end());
    result.backupTarget = FindSameFile(BackupPath(savePath), runFiles);
    if (result.backupTarget) {
        result.outcome = ConversionOutcome::BackupIsInput;
        return;
    }

    CMyFile saveFile;
    FileStatus status;
    if (!OpenSaveGame(savePath, saveFile, status)) {
        result.outcome = ConversionOutcome::CannotOpen;
        return;
    }
    // The structure is read once, from the file held without sharing, and
    // told before the backup, so that a refused save game is left as it was found.
    const SaveGameReading reading = ReadSaveGame(saveFile);
    if (!reading.structure && nameAlone == NameAloneSearch::Refused) {
        result.structureProblem = reading.problem;
        result.outcome = ConversionOutcome::SaveDamaged;
        return;
    }

    const AskYesNo ask = [&questions](const std::string& text, const std::string& caption) {
        return text == kRewriteBackupQuestion ? questions.RewriteBackup(text, caption)
                                              : questions.GoOnWithoutBackup(text, caption);
    };
    result.backup = BackupSaveFile(savePath, saveFile, ask);
    if (result.backup->outcome == BackupResult::Abandon) {
        result.outcome = ConversionOutcome::Abandoned;
        return;
    }
    if (beforeFace) beforeFace();

    const FaceBlockSearch search = FindFaceBlock(saveFile, savePath, reading, nameAlone);
    if (search.result != PatchResult::Found || PatchFaceBlock(saveFile, savePath, status, search, faceGenValues,
                                                              raceValues, shapeMode, toneMode) != PatchResult::Found) {
        saveFile.Close();
        result.outcome = ConversionOutcome::FaceNotFound;
        return;
    }
    result.outcome = ConversionOutcome::Converted;
}

}  // namespace

ConversionResult ConvertSaveGame(const std::string& savePath, const FaceValues& faceGenValues,
                                 const FaceValues& raceValues, BlendMode shapeMode, BlendMode toneMode,
                                 NameAloneSearch nameAlone, BackupQuestions& questions,
                                 const std::vector<RunFile>& otherRunFiles, const std::function<void()>& beforeFace) {
    ConversionResult result;
    try {
        RunConversion(savePath, faceGenValues, raceValues, shapeMode, toneMode, nameAlone, questions, otherRunFiles,
                      beforeFace, result);
    } catch (const FileError& error) {
        result.outcome = ConversionOutcome::FileFailed;
        result.failedFile = error.Path();
        result.failureReason = error.Reason();
    }
    return result;
}

}  // namespace kestrova
