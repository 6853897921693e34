#include "cli/RestoreCommand.h"

#include <string>

#include "core/conversion/FaceRestore.h"
#include "core/files/GameText.h"
#include "messages/Messages.h"
#include "messages/SpecialFileTexts.h"

namespace kestrova {

namespace {

const char kNothingWritten[] = " Nothing was written.";

}  // namespace

ExitCode RunFaceRestore(const Options& options, Report& report) {
    const std::string& path = options.savePath;
    const RestoreResult result = RestoreFaceFromBackup(path);
    report.Line("Save game", path);
    report.Field("saveGame", JsonValue::String(path));
    report.Line("Backup", result.backupPath);
    report.Field("backup", JsonValue::String(result.backupPath));
    switch (result.outcome) {
    case RestoreOutcome::CannotOpen:
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    case RestoreOutcome::NotASaveGame:
        return report.Fail(ExitCode::SaveGame, path, texts::kNotASaveFile);
    case RestoreOutcome::NoBackup:
        return report.Fail(
            ExitCode::RestoreRefused, result.backupPath,
            std::string("There is no backup of this save game to restore, or it does not open.") + kNothingWritten);
    case RestoreOutcome::Damaged:
        return report.Fail(ExitCode::RestoreRefused, result.file,
                           "The face cannot be restored: " + result.problem + "." + kNothingWritten);
    case RestoreOutcome::OtherPlayer:
        return report.Fail(ExitCode::RestoreRefused, result.backupPath,
                           "The backup is of another player: " + FromGameText(result.backupPlayer) +
                               ", and the save game's is " + FromGameText(result.savePlayer) + "." + kNothingWritten);
    case RestoreOutcome::FileFailed:
        return report.Fail(ExitCode::FileError, result.file, kOperationFailed + result.problem);
    case RestoreOutcome::Restored:
        break;
    }
    report.Line("Player", FromGameText(result.savePlayer));
    report.Field("player", JsonValue::Object().Set("name", JsonValue::String(FromGameText(result.savePlayer))));
    report.Line("Times", result.sameAsBackup ? "the backup's: the save game is the backup again, byte for byte"
                                             : "the save game's own: it changed elsewhere since the backup");
    report.Field("sameAsBackup", JsonValue::Bool(result.sameAsBackup));
    report.Done("Restored: the backup's face is back in the save game.");
    return ExitCode::Done;
}

}  // namespace kestrova
