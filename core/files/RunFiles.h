#pragma once
// The files one run works on, by their part in it, and the rule that no file
// the run writes is one it reads or another it writes, under any name.

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

enum class RunFileRole {
    FaceFile,      // the FaceGen file read
    RaceFile,      // the plugin or master file the race is read from
    SaveGame,      // the save game checked and patched
    Backup,        // the save game's backup, written
    Texture,       // the texture exported, written
    ExportedFace,  // the FaceGen file a save's face is exported to, written
    GameFile,      // a file of the game's data folder, which the run may not read
};

struct RunFile {
    RunFileRole role;
    std::string path;
};

// The first of others that is the same file as output (see FileIdentity: hard
// links, symbolic links and other spellings included), or nothing. Entries with
// an empty path are passed over. Every file a run writes is checked so, against
// the files the run reads and writes and the game's own (core/files/GameDataFiles.h).
std::optional<RunFile> FindSameFile(const std::string& output, const std::vector<RunFile>& others);

}  // namespace kestrova
