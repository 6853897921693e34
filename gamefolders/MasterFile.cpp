#include "gamefolders/MasterFile.h"

#include "core/files/FileSystem.h"

namespace kestrova {

std::string MasterFileInFolder(const std::string& gameFolder) {
    std::string path = gameFolder;
    const char last = path.empty() ? kFolderSeparator : path.back();
    if (last != '/' && last != kFolderSeparator) path += kFolderSeparator;
    return path + "Data" + kFolderSeparator + "Oblivion.esm";
}

}  // namespace kestrova
