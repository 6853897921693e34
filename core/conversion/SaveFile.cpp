#include "core/conversion/SaveFile.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

const char kBackupSuffix[] = ".kstrv_bak";

const char kRewriteBackupQuestion[] = "There is already a backup of this file.\nDo you wish to rewrite it?";
const char kRewriteBackupCaption[] = "Rewrite confirmation";
const char kNoBackupPossibleQuestion[] =
    "The program was unable to create a backup of your save file.\nDo you wish to continue?";
const char kNoBackupPossibleCaption[] = "Error";

namespace {

constexpr std::size_t kCopyBufferSize = 32768;

// Creates the copy's temporary file under a name beside the destination that
// nothing uses yet, so that no file of the user's is ever emptied by the copy.
bool CreateTemporaryFile(const std::string& destinationPath, CMyFile& file, std::string& temporaryPath) {
    const int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporaryPath = destinationPath + ".tmp";
        if (attempt > 0) {
            temporaryPath += std::to_string(attempt);
        }
        if (file.Open(temporaryPath, CMyFile::Mode::CreateNew)) {
            return true;
        }
        if (!PathExists(temporaryPath)) {
            return false;  // the folder takes no new file
        }
    }
    return false;
}

// Removes the temporary file, once created, unless the copy reached its place.
// Declared before the file it guards, so the file is closed before it is removed.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(const std::string& path) : m_path(path) {}
    ~TemporaryFileGuard() {
        if (m_created) {
            RemoveFileQuietly(m_path);
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    void Created() { m_created = true; }
    void Moved() { m_created = false; }

private:
    const std::string& m_path;
    bool m_created = false;
};

// Copies the whole source into destination, writes it through to the disk and
// closes it, then moves the source back to its start, where it stands whatever
// becomes of the copy.
void CopyContents(CMyFile& source, CMyFile& destination) {
    std::vector<std::uint8_t> buffer(kCopyBufferSize);
    source.Seek(0, CMyFile::SeekFrom::Begin);
    while (source.GetPosition() < source.GetLength()) {
        const std::size_t count = source.Read(buffer.data(), buffer.size());
        if (count == 0) {
            break;  // the source grew shorter while it was copied
        }
        destination.Write(buffer.data(), count);
    }
    FlushFileToDisk(destination);
    destination.Close();
    source.Seek(0, CMyFile::SeekFrom::Begin);
}

}  // namespace

SaveCheckResult CheckSaveFile(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::ReadWrite)) {
        return SaveCheckResult::CannotOpen;
    }
    const bool valid = HasSaveGameSignature(file);
    file.Close();
    return valid ? SaveCheckResult::Valid : SaveCheckResult::NotSaveGame;
}

bool OpenSaveGame(const std::string& path, CMyFile& saveFile, FileStatus& status) {
    if (!saveFile.Open(path, CMyFile::Mode::ReadWrite)) {
        return false;
    }
    status = ReadFileStatus(saveFile);
    return true;
}

std::string BackupPath(const std::string& savePath) {
    return savePath + kBackupSuffix;
}

std::string BackupDisplayName(const std::string& savePath) {
    const std::size_t separator = FindLastFolderSeparator(savePath);
    const std::string fileName = separator == std::string::npos ? savePath : savePath.substr(separator + 1);
    return fileName + kBackupSuffix;
}

BackupResult BackupSaveFile(const std::string& savePath, CMyFile& saveFile, const AskYesNo& ask) {
    const std::string backupPath = BackupPath(savePath);
    BackupResult result;

    CMyFile existing;
    if (existing.Open(backupPath, CMyFile::Mode::Read)) {
        // Not held while the user decides.
        existing.Close();
        if (!ask(kRewriteBackupQuestion, kRewriteBackupCaption)) {
            saveFile.Seek(0, CMyFile::SeekFrom::Begin);
            result.outcome = BackupResult::NotMade;
            return result;
        }
    }

    if (CopyFileData(saveFile, backupPath)) {
        result.outcome = BackupResult::Made;
        result.backupName = BackupDisplayName(savePath);
        return result;
    }
    if (ask(kNoBackupPossibleQuestion, kNoBackupPossibleCaption)) {
        saveFile.Seek(0, CMyFile::SeekFrom::Begin);
        result.outcome = BackupResult::NotMade;
        return result;
    }
    saveFile.Close();
    result.outcome = BackupResult::Abandon;
    return result;
}

bool CopyFileData(CMyFile& source, const std::string& destinationPath) {
    // A file already there is held from here on, so nobody gets at it while it is copied.
    CMyFile existing;
    if (PathExists(destinationPath) && !OpenForReplacing(destinationPath, existing)) {
        return false;  // the user may not write it, or another program holds it
    }

    std::string temporaryPath;
    TemporaryFileGuard guard(temporaryPath);
    CMyFile temporary;
    if (!CreateTemporaryFile(destinationPath, temporary, temporaryPath)) {
        if (!existing.IsOpen()) {
            return false;
        }
        // The folder takes no new file, but the file there may be written.
        EmptyFile(existing);
        CopyContents(source, existing);
        return true;
    }
    guard.Created();
    CopyContents(source, temporary);
    const bool moved =
        existing.IsOpen() ? MoveFileOnto(temporaryPath, existing) : MoveFileToFreeName(temporaryPath, destinationPath);
    if (!moved) {
        return false;
    }
    guard.Moved();
    return true;
}

}  // namespace kestrova
