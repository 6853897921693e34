#pragma once
// Checking a save game's signature, opening it for the conversion and backing it up.

#include <functional>
#include <string>

#include "core/files/FileStatus.h"

namespace kestrova {

class CMyFile;

enum class SaveCheckResult { Valid, CannotOpen, NotSaveGame };

// Opens the file for reading and writing, tests its 12-byte signature, closes it.
SaveCheckResult CheckSaveFile(const std::string& path);

// Opens the save game for reading and writing and notes its status at once.
// False when it cannot be opened; then nothing else may be done with it.
bool OpenSaveGame(const std::string& path, CMyFile& saveFile, FileStatus& status);

// Shows a question with Yes and No; true for Yes.
using AskYesNo = std::function<bool(const std::string& text, const std::string& caption)>;

struct BackupResult {
    enum Outcome {
        Made,     // a fresh backup was written
        NotMade,  // no backup was written; the conversion goes on
        Abandon,  // the conversion ends; the save game has been closed unchanged
    };
    Outcome outcome = NotMade;
    std::string backupName;  // with Made: the backup's file name without its folder
};

extern const char kBackupSuffix[];  // ".kstrv_bak"

// The two questions BackupSaveFile asks, with their captions.
extern const char kRewriteBackupQuestion[];  // an earlier backup exists: rewrite it?
extern const char kRewriteBackupCaption[];
extern const char kNoBackupPossibleQuestion[];  // no backup can be made: go on without one?
extern const char kNoBackupPossibleCaption[];

// The save path followed by ".kstrv_bak".
std::string BackupPath(const std::string& savePath);
// The part of the save path after its last backslash, followed by ".kstrv_bak".
std::string BackupDisplayName(const std::string& savePath);

// After Made and NotMade the save game is still open, at offset 0.
BackupResult BackupSaveFile(const std::string& savePath, CMyFile& saveFile, const AskYesNo& ask);

// Copies the whole source to destinationPath. The copy is written to a temporary
// file beside it and moved onto destinationPath only when complete, so a failed
// copy never harms a file already there. A file already there is replaced only
// when the user may write it and no other program holds it (see
// OpenForReplacing); when the folder takes no new file, such a file is emptied
// and rewritten in place instead. False when the destination cannot be created
// or replaced; a failure while copying throws FileError.
bool CopyFileData(CMyFile& source, const std::string& destinationPath);

}  // namespace kestrova
