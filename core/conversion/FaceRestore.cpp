/*
 * Overwrites the save game's face block in place with the backup's, after both files' faces have
 * been read and the player names match. Restore fills the result step by step and returns early on
 * each refusal, before any write; RestoreFaceFromBackup owns that result and turns a FileError
 * into FileFailed.
 */
#include "core/conversion/FaceRestore.h"

#include <algorithm>
#include <vector>

#include "core/conversion/SaveFace.h"
#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/FileStatus.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"

namespace kestrova {

namespace {

constexpr std::size_t kCompareChunk = 65536;

// Whether the two open files hold the same bytes; reads both from their start.
bool SameContent(CMyFile& a, CMyFile& b) {
    if (a.GetLength() != b.GetLength()) return false;
    a.Seek(0, CMyFile::SeekFrom::Begin);
    b.Seek(0, CMyFile::SeekFrom::Begin);
    std::vector<std::uint8_t> left(kCompareChunk), right(kCompareChunk);
    for (;;) {
        const std::size_t count = a.Read(left.data(), left.size());
        if (b.Read(right.data(), right.size()) != count) return false;
        // Both files ended together with no difference found; two empty files also count as the
        // same.
        if (count == 0) return true;
        if (!std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(count), right.begin())) return false;
    }
}

// A refusal for the file's face reading, or nothing when it was read.
bool Refused(const SaveFaceReading& reading, const std::string& path, RestoreResult& result) {
    result.file = path;
    switch (reading.outcome) {
    case SaveFaceOutcome::Read:
        return false;
    case SaveFaceOutcome::NotASaveGame:
        // Only the backup gets here, since Restore sorts out a save game without the signature
        // before it calls this.
        result.outcome = RestoreOutcome::Damaged;
        result.problem = "it is no save game";
        return true;
    case SaveFaceOutcome::Damaged:
        result.outcome = RestoreOutcome::Damaged;
        result.problem = reading.problem;
        return true;
    case SaveFaceOutcome::FaceNotFound:
        result.outcome = RestoreOutcome::Damaged;
        result.problem = "the player's record holds no face block";
        return true;
    }
    return true;
}

RestoreResult Restore(const std::string& savePath, RestoreResult& result) {
    CMyFile save;
    FileStatus saveStatus;
    if (!OpenSaveGame(savePath, save, saveStatus)) {
        result.outcome = RestoreOutcome::CannotOpen;
        result.file = savePath;
        return result;
    }
    const SaveFaceReading saveFace = ReadSaveFace(save);
    if (saveFace.outcome == SaveFaceOutcome::NotASaveGame) {
        result.outcome = RestoreOutcome::NotASaveGame;
        result.file = savePath;
        return result;
    }
    CMyFile backup;
    // Looked for before the save game's damage is reported, so a damaged save game without a
    // backup ends as NoBackup.
    if (!FileExists(result.backupPath) || !backup.Open(result.backupPath, CMyFile::Mode::Read)) {
        result.outcome = RestoreOutcome::NoBackup;
        result.file = result.backupPath;
        return result;
    }
    const FileStatus backupStatus = ReadFileStatus(backup);
    if (Refused(saveFace, savePath, result)) return result;
    const SaveFaceReading backupFace = ReadSaveFace(backup);
    if (Refused(backupFace, result.backupPath, result)) return result;
    result.savePlayer = saveFace.face.playerName;
    result.backupPlayer = backupFace.face.playerName;
    if (result.savePlayer != result.backupPlayer) {
        result.outcome = RestoreOutcome::OtherPlayer;
        result.file = result.backupPath;
        return result;
    }

    // The offset is the save game's own, as the block can lie elsewhere in the backup. Both blocks
    // have the same fixed size, so the write moves no other byte.
    save.Seek(static_cast<std::int64_t>(saveFace.face.blockOffset), CMyFile::SeekFrom::Begin);
    try {
        save.Write(backupFace.face.block.data(), backupFace.face.block.size());
    } catch (const FileError&) {
        // A write cut short (a full disk): the old bytes back over what got through.
        try {
            save.Seek(static_cast<std::int64_t>(saveFace.face.blockOffset), CMyFile::SeekFrom::Begin);
            save.Write(saveFace.face.block.data(), saveFace.face.block.size());
        } catch (const FileError&) {
        }
        // The first error goes on to the caller; one from the putting back is swallowed above, so
        // it can't hide the cause.
        throw;
    }
    // Compared after the write: when only the face differed, the files now match and the save game
    // takes the backup's status. With any other byte different, it gets back its own from before.
    result.sameAsBackup = SameContent(save, backup);
    save.Close();
    backup.Close();
    ApplyFileStatus(savePath, result.sameAsBackup ? backupStatus : saveStatus);
    result.outcome = RestoreOutcome::Restored;
    result.file = savePath;
    return result;
}

}  // namespace

RestoreResult RestoreFaceFromBackup(const std::string& savePath) {
    RestoreResult result;
    result.backupPath = BackupPath(savePath);
    try {
        // The result is passed by reference, so the backup path and names set before a throw are
        // still there in the handler.
        return Restore(savePath, result);
    } catch (const FileError& error) {
        result.outcome = RestoreOutcome::FileFailed;
        result.file = error.Path();
        result.problem = error.Reason();
        return result;
    }
}

}  // namespace kestrova
