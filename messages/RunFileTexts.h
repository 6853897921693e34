#pragma once
// What the program says when a file it would write is one of the files the run
// reads or writes already, under this or another name: the texts, kept
// together, and the sentence made of them.

#include <string>

#include "core/files/RunFiles.h"

namespace kestrova {
namespace texts {

constexpr char kThisFileIs[] = "This file is ";
constexpr char kFaceFileRole[] = "the FaceGen file";
constexpr char kRaceFileRole[] = "the file the race is read from";
constexpr char kSaveGameRole[] = "the save file";
constexpr char kBackupRole[] = "the backup of the save file";
constexpr char kTextureRole[] = "the exported texture";
constexpr char kExportedFaceRole[] = "the exported FaceGen file";
constexpr char kGameFileRole[] = "the game's own file";
constexpr char kTextureWouldReplaceIt[] = "; the texture would replace it.";
constexpr char kBackupWouldReplaceIt[] = "; the backup of the save file would replace it.";
constexpr char kExportedFaceWouldReplaceIt[] = "; the exported FaceGen file would replace it.";
// After the sentence: on the texture page, and in the converter before anything is written.
constexpr char kChooseAnotherName[] = "Please choose another name.";
constexpr char kNothingWritten[] = "Nothing has been written.";
// After the sentence, when the backup is refused.
constexpr char kSaveFileNotChanged[] = "Your save file has not been changed.";

}  // namespace texts

namespace detail {

inline const char* RoleText(RunFileRole role) {
    switch (role) {
    case RunFileRole::FaceFile:
        return texts::kFaceFileRole;
    case RunFileRole::RaceFile:
        return texts::kRaceFileRole;
    case RunFileRole::SaveGame:
        return texts::kSaveGameRole;
    case RunFileRole::Backup:
        return texts::kBackupRole;
    case RunFileRole::GameFile:
        return texts::kGameFileRole;
    case RunFileRole::ExportedFace:
        return texts::kExportedFaceRole;
    case RunFileRole::Texture:
        break;
    }
    return texts::kTextureRole;
}

}  // namespace detail

// "This file is <the other's part> <its path>; the <output> would replace it."
// output is RunFileRole::Texture, RunFileRole::Backup or RunFileRole::ExportedFace.
inline std::string SameFileText(RunFileRole output, const RunFile& other) {
    const char* replaces = output == RunFileRole::Backup         ? texts::kBackupWouldReplaceIt
                           : output == RunFileRole::ExportedFace ? texts::kExportedFaceWouldReplaceIt
                                                                 : texts::kTextureWouldReplaceIt;
    return texts::kThisFileIs + std::string(detail::RoleText(other.role)) + " " + other.path + replaces;
}

}  // namespace kestrova
