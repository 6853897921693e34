#pragma once
// What the save page shows of a save game before anything is written to it:
// the header the game wrote, read as the user names the file.

#include <optional>
#include <string>

#include "core/savegame/SaveGameReader.h"

namespace kestrova {

// The header of the save game at path, or nullopt when path names no readable
// save game: no regular file (the file class opens nothing else, and never waits),
// a file that does not open (another program holds it), or a file that is no
// save game or whose header is not readable. The file is open only while its
// header is read; a read that fails on the opened file is a FileError, as
// everywhere, which the framework's error handler reports.
std::optional<SaveGameHeader> ReadSavePreview(const std::string& path);

// Why the save game at path is damaged: the reason its structure is not
// readable (SaveGameReader.h); nullopt when it is readable, or path names no
// file that opens for reading. Reads the whole file, which is open only
// meanwhile; a failed read throws FileError, as ReadSavePreview's does.
std::optional<std::string> ReadSaveDamage(const std::string& path);

// The header in one line short enough for the page, its texts turned from the
// game's code page into UTF-8: "Kheros, level 16, Bruma Fighters Guild,
// 2022-06-10 03:30" (the player, the level, where and when the game was saved).
std::string SaveSummary(const SaveGameHeader& header);

}  // namespace kestrova
