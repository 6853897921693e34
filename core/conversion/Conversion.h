#pragma once
// One whole conversion of a save game: open it and note its status, back it up,
// write the face, give the save game and then its backup their old status.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/conversion/FacePatch.h"
#include "core/conversion/OpenedSave.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceTypes.h"
#include "core/files/RunFiles.h"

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
    Converted,      // the face is written; backup tells whether a backup was made
    CannotOpen,     // the save game did not open; nothing was done
    Abandoned,      // no backup could be made and the user chose to stop; nothing was written
    FaceNotFound,   // nothing was written to the save game; a backup made stays
    FileFailed,     // a read, write, seek, close or status change failed
    BackupIsInput,  // the backup's name leads to the save game or another file of the run; nothing was done
    SaveDamaged,    // the structure is not readable and the name-alone search was refused; nothing was done
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::CannotOpen;
    // What the backup step gave, once it has run; kept when a later step fails,
    // so that a front end can still say whether a backup was made.
    std::optional<BackupResult> backup;
    // With FileFailed: the file and the system's reason.
    std::string failedFile;
    std::string failureReason;
    // With BackupIsInput: the file that the backup would have replaced.
    std::optional<RunFile> backupTarget;
    // With SaveDamaged: why the structure is not readable, the save reader's sentence.
    std::string structureProblem;
};

// The conversion of a save game opened for it (OpenSaveForConversion), from
// the structure read then; the save game is closed on every path. Before
// anything else, the backup's name is checked against the save game and the
// run's other files (the face file, the race's file, the textures written), by
// identity: when it leads to one of them, nothing is written. The backup's
// temporary file is only ever made under a free name, so it can be none.
// beforeFace, when given, runs once the backup step has let the conversion go
// on and before anything is written to the save game: a caller's own output
// comes after the backup and before the face. A FileError it raises ends the
// conversion as FileFailed, with the save game untouched.
// The conversion reads no more of the save game than its size for the backup's
// copy and the player's record for the face block. A save game whose
// structure is not readable is converted only when nameAlone is Allowed;
// otherwise it ends as SaveDamaged, before the backup and the caller's step,
// with nothing written. A save that did not open ends as CannotOpen.
ConversionResult ConvertOpenedSave(OpenedSave& save, const FaceValues& faceGenValues, const FaceValues& raceValues,
                                   BlendMode shapeMode, BlendMode toneMode, NameAloneSearch nameAlone,
                                   BackupQuestions& questions, const std::vector<RunFile>& otherRunFiles = {},
                                   const std::function<void()>& beforeFace = {});

// The same, opening the save game itself once its backup's name has passed
// the check; the conversion then reads no more of it than its size for the
// structure and its size for the backup's copy.
ConversionResult ConvertSaveGame(const std::string& savePath, const FaceValues& faceGenValues,
                                 const FaceValues& raceValues, BlendMode shapeMode, BlendMode toneMode,
                                 NameAloneSearch nameAlone, BackupQuestions& questions,
                                 const std::vector<RunFile>& otherRunFiles = {},
                                 const std::function<void()>& beforeFace = {});

}  // namespace kestrova
