#pragma once
// One whole conversion of a save game: open it and note its status, back it up,
// write the face, give the save game and then its backup their old status.

#include <functional>
#include <optional>
#include <string>

#include "core/FaceTypes.h"
#include "core/SaveFile.h"

namespace kestrova {

// Answers the backup's two questions; text and caption are the questions' own.
class BackupQuestions {
public:
    virtual ~BackupQuestions() = default;
    // A backup exists already: true rewrites it, false keeps it and goes on.
    virtual bool RewriteBackup(const std::string& text, const std::string& caption) = 0;
    // No backup can be made: true goes on without one, false abandons.
    virtual bool GoOnWithoutBackup(const std::string& text, const std::string& caption) = 0;
};

enum class ConversionOutcome {
    Converted,     // the face is written; backup tells whether a backup was made
    CannotOpen,    // the save game did not open; nothing was done
    Abandoned,     // no backup could be made and the user chose to stop; nothing was written
    FaceNotFound,  // nothing was written to the save game; a backup made stays
    FileFailed,    // a read, write, seek, close or status change failed
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::CannotOpen;
    // What the backup step gave, once it has run; kept when a later step fails,
    // so that a front end can still say whether a backup was made.
    std::optional<BackupResult> backup;
    // With FileFailed: the file and the system's reason.
    std::string failedFile;
    std::string failureReason;
};

// The save game is opened, and closed again on every path, within the call.
// beforeFace, when given, runs once the backup step has let the conversion go
// on and before anything is written to the save game: a caller's own output
// comes after the backup and before the face. A FileError it raises ends the
// conversion as FileFailed, with the save game untouched.
ConversionResult ConvertSaveGame(const std::string& savePath, const FaceValues& faceGenValues,
                                 const FaceValues& raceValues, BlendMode shapeMode, BlendMode toneMode,
                                 BackupQuestions& questions, const std::function<void()>& beforeFace = {});

}  // namespace kestrova
