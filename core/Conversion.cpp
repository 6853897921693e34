#include "core/Conversion.h"

#include "core/FacePatch.h"
#include "core/FileError.h"
#include "core/FileStatus.h"
#include "core/MyFile.h"

namespace kestrova {

namespace {

// The steps in their order. The save game is a local of this function, so a
// file error leaving it closes the file on the way out; what the steps gave
// so far is already in result.
void RunConversion(const std::string& savePath, const FaceValues& faceGenValues, const FaceValues& raceValues,
                   BlendMode shapeMode, BlendMode toneMode, BackupQuestions& questions,
                   const std::function<void()>& beforeFace, ConversionResult& result) {
    CMyFile saveFile;
    FileStatus status;
    if (!OpenSaveGame(savePath, saveFile, status)) {
        result.outcome = ConversionOutcome::CannotOpen;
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

    if (PatchPlayerFace(saveFile, savePath, status, faceGenValues, raceValues, shapeMode, toneMode) ==
        PatchResult::NotFound) {
        saveFile.Close();
        result.outcome = ConversionOutcome::FaceNotFound;
        return;
    }
    result.outcome = ConversionOutcome::Converted;
}

}  // namespace

ConversionResult ConvertSaveGame(const std::string& savePath, const FaceValues& faceGenValues,
                                 const FaceValues& raceValues, BlendMode shapeMode, BlendMode toneMode,
                                 BackupQuestions& questions, const std::function<void()>& beforeFace) {
    ConversionResult result;
    try {
        RunConversion(savePath, faceGenValues, raceValues, shapeMode, toneMode, questions, beforeFace, result);
    } catch (const FileError& error) {
        result.outcome = ConversionOutcome::FileFailed;
        result.failedFile = error.Path();
        result.failureReason = error.Reason();
    }
    return result;
}

}  // namespace kestrova
