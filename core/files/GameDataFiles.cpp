/*
 * Lists the game files of a data folder by full path: first the fixed master file, then the names
 * the caller gives, then the plugins found on disk. Given names are not checked for existence, and
 * duplicates stay, so a plugin both given and found appears twice.
 */
#include "core/files/GameDataFiles.h"

#include <filesystem>
#include <system_error>

#include "core/files/FileSystem.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

bool IsPluginName(const std::string& name) {
    // The length test keeps the index in range.
    if (name.size() < 4 || name[name.size() - 4] != '.') return false;
    std::string extension;
    for (std::size_t i = name.size() - 3; i < name.size(); ++i) {
        extension += static_cast<char>(name[i] >= 'A' && name[i] <= 'Z' ? name[i] - 'A' + 'a' : name[i]);
    }
    return extension == "esm" || extension == "esp";
}

// The names of the plugin files in folder; what cannot be listed is passed over.
std::vector<std::string> PluginFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code a missing folder throws nothing: the loop ends and the names gathered so
    // far are returned.
    fs::directory_iterator entry(fs::u8path(folder), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        if (IsPluginName(name)) names.push_back(name);
    }
    return names;
}

}  // namespace

std::vector<RunFile> GameDataFiles(const std::string& dataFolder, const std::vector<std::string>& listed) {
    std::vector<RunFile> files;
    // An empty folder must stop here: its size minus 1 wraps to npos, so the test below would add
    // no separator and leave bare file names.
    if (dataFolder.empty()) return files;
    std::string folder = dataFolder;
    if (FindLastFolderSeparator(folder) != folder.size() - 1) folder += kFolderSeparator;
    files.push_back({RunFileRole::GameFile, folder + "Oblivion.esm"});
    for (const std::string& name : listed) files.push_back({RunFileRole::GameFile, folder + name});
    for (const std::string& name : PluginFileNames(folder)) files.push_back({RunFileRole::GameFile, folder + name});
    return files;
}

}  // namespace kestrova
