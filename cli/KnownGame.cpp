#include "cli/KnownGame.h"

#include "core/files/FileSystem.h"
#include "gamefolders/MasterFile.h"

namespace kestrova {

namespace {

// The folder of a file's path, with its separator; "" when it names none.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = FindLastFolderSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

MasterLocation MasterLocationOf(const Options& options) {
    MasterLocation master;
    if (!options.gameFolder.empty()) {
        master.path = MasterFileInFolder(options.gameFolder);
    } else if (!FindInstalledMasterFile(master.path, master.problem)) {
        master.path.clear();
    }
    return master;
}

std::string KnownDataFolder(const Options& options) {
    if (!options.gameFolder.empty()) return FolderOf(MasterFileInFolder(options.gameFolder));
    std::string master, problem;
    if (FindInstalledMasterFile(master, problem)) return FolderOf(master);
    if (options.pluginPath.empty()) return {};
    const std::string folder = FolderOf(options.pluginPath);
    return folder.empty() ? "." : folder;  // a plugin named without a folder
}

}  // namespace kestrova
