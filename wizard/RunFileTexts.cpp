#include "wizard/RunFileTexts.h"

namespace kestrova {

namespace {

const char* RoleText(RunFileRole role) {
    switch (role) {
    case RunFileRole::FaceFile:
        return texts::kFaceFileRole;
    case RunFileRole::RaceFile:
        return texts::kRaceFileRole;
    case RunFileRole::SaveGame:
        return texts::kSaveGameRole;
    case RunFileRole::Backup:
        return texts::kBackupRole;
    case RunFileRole::Texture:
        break;
    }
    return texts::kTextureRole;
}

}  // namespace

std::string SameFileText(RunFileRole output, const RunFile& other) {
    return texts::kThisFileIs + std::string(RoleText(other.role)) + " " + other.path +
           (output == RunFileRole::Backup ? texts::kBackupWouldReplaceIt : texts::kTextureWouldReplaceIt);
}

}  // namespace kestrova
