#pragma once
// Small operations on files by path, beside the file class.

#include <string>

namespace kestrova {

class CMyFile;

// Opens the file already at path so that it can be replaced or rewritten: for
// reading and writing, not shared, as CMyFile opens. False when the user may
// not write it (another owner, read-only) or another program holds it. On
// Windows the open without sharing tells that. Elsewhere there are no share
// modes, so a program holds a file when it has locked it: with flock(2), as
// every open of CMyFile does, or with a POSIX record lock on any byte (fcntl(2),
// which Wine's LockFile turns into). A program that keeps the file open without
// a lock goes unseen, and so do Wine's share modes, which live in wineserver
// alone. The file stays locked until it is closed.
bool OpenForReplacing(const std::string& path, CMyFile& file);

// Moves the file at from onto the file that OpenForReplacing opened in target,
// waits until the move is on disk, and closes target. False when the system
// refuses.
bool MoveFileOnto(const std::string& from, CMyFile& target);

// Moves the file at from to the name to, where no file was, and waits until the
// move is on disk. False when something has taken that name meanwhile or the
// system refuses.
bool MoveFileToFreeName(const std::string& from, const std::string& to);

// Empties an open file and moves it to its start; throws FileError on failure.
void EmptyFile(CMyFile& file);

// Removes the file at path; a failure is ignored. For cleaning up after a failure.
void RemoveFileQuietly(const std::string& path);

// True when path names an existing regular file (not a folder).
bool FileExists(const std::string& path);
// True when anything (a file, a folder) exists at path.
bool PathExists(const std::string& path);

// Writes the data of an open file through to the disk; throws FileError on failure.
void FlushFileToDisk(const CMyFile& file);

// The separator the system writes between a folder and what it holds.
#ifdef _WIN32
constexpr char kFolderSeparator = '\\';
#else
constexpr char kFolderSeparator = '/';
#endif

// Offset of the last folder separator in path, or std::string::npos when it has
// none: on Windows the last backslash, elsewhere the last slash or backslash.
std::size_t FindLastFolderSeparator(const std::string& path);

}  // namespace kestrova
