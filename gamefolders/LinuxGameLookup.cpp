#include "gamefolders/LinuxGameLookup.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "gamefolders/FolderLookup.h"
#include "gamefolders/LookupTexts.h"
#include "gamefolders/SteamLibraries.h"
#include "gamefolders/WinePath.h"
#include "gamefolders/WineRegistry.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

const char kAppId[] = "22330";
const char* const kSteamFolders[] = {"/.steam/steam", "/.local/share/Steam",
                                     "/.var/app/com.valvesoftware.Steam/.local/share/Steam"};
const char kGameInLibrary[] = "/steamapps/common/Oblivion";
const char kMasterFile[] = "/Data/Oblivion.esm";
const char kDataFolder[] = "/Data";
// Proton's prefix of the game, by its app id, and the user Proton runs it as.
const char kCompatData[] = "/steamapps/compatdata/";
const char kProtonUser[] = "/pfx/drive_c/users/steamuser";
const char* const kProtonDocuments[] = {"/Documents", "/My Documents"};
const char kSavesInDocuments[] = "/My Games/Oblivion/Saves";

const char kGameKey[] = "SOFTWARE\\Bethesda Softworks\\Oblivion";
const char kGameValue[] = "Installed Path";
constexpr unsigned long kGameKeyViews[] = {kKeyRead | kKeyWow64View32, kKeyRead | kKeyWow64View64};
// Characters, the terminating zero included, as the folder lookup reads the registry.
constexpr unsigned long kValueCapacity = 256;

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The same folder reached through a link (~/.steam/steam is usually one to
// ~/.local/share/Steam) has one identity.
std::string Identity(const std::string& folder) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    return error ? folder : canonical.string();
}

std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Every Steam library, each once under the name it was first found by, those
// that list the game first. Each library costs one lookup of its identity.
std::vector<SteamLibrary> AllSteamLibraries(const std::string& home) {
    std::vector<SteamLibrary> all;
    std::map<std::string, std::size_t> places;  // each library's place in all, by identity
    if (home.empty()) return all;
    for (const char* steamFolder : kSteamFolders) {
        for (SteamLibrary& library : ReadSteamLibraries(home + steamFolder)) {
            library.folder = WithoutTrailingSlashes(library.folder);
            const auto [seen, isNew] = places.emplace(Identity(library.folder), all.size());
            if (isNew) {
                all.push_back(std::move(library));
            } else {
                SteamLibrary& first = all[seen->second];
                first.apps.insert(first.apps.end(), library.apps.begin(), library.apps.end());
            }
        }
    }
    std::stable_partition(all.begin(), all.end(), [](const SteamLibrary& library) {
        return std::find(library.apps.begin(), library.apps.end(), kAppId) != library.apps.end();
    });
    return all;
}

std::string WinePrefix(const LinuxEnvironment& environment) {
    if (!environment.winePrefix.empty()) return WithoutTrailingSlashes(environment.winePrefix);
    return environment.home.empty() ? std::string() : environment.home + "/.wine";
}

// The folders found so far, and the places looked at, each once.
struct Search {
    LinuxGameFolders result;
    std::set<std::string> searched;  // result.searched, to be looked up

    void AddSearched(const std::string& place) {
        if (searched.insert(place).second) result.searched.push_back(place);
    }
};

// The game's folder that the Wine prefix's registry names in one view.
bool WineGameFolder(WineRegistry& registry, const std::string& prefix, unsigned long access, std::string& folder) {
    Registry::Key key = 0;
    if (registry.OpenKey(RegistryRoot::LocalMachine, kGameKey, access, key) != 0) return false;
    std::string value;
    unsigned long size = kValueCapacity;
    const long status = ReadRegistryString(registry, key, kGameValue, value, size);
    registry.CloseKey(key);
    return status == 0 && UnixPathInWinePrefix(prefix, value, folder);
}

void UseGameFolder(LinuxGameFolders& result, const std::string& folder) {
    result.gameFolder = folder;
    result.masterFile = folder + kMasterFile;
    result.pluginFolder = folder + kDataFolder;
}

// Whether the folder holds the game; adds it to the places searched.
bool TryGameFolder(const std::string& folder, Search& search) {
    search.AddSearched(folder);
    if (!IsFile(folder + kMasterFile)) return false;
    UseGameFolder(search.result, folder);
    return true;
}

bool FindSteamGame(const std::vector<SteamLibrary>& libraries, Search& search) {
    for (const SteamLibrary& library : libraries) {
        if (TryGameFolder(library.folder + kGameInLibrary, search)) return true;
    }
    return false;
}

// The game's key in either view; the key itself counts as the place searched
// when neither names a folder.
void FindWineGame(WineRegistry& registry, const std::string& prefix, Search& search) {
    bool named = false;
    for (unsigned long access : kGameKeyViews) {
        std::string folder;
        if (!WineGameFolder(registry, prefix, access, folder)) continue;
        named = true;
        if (TryGameFolder(folder, search)) return;
    }
    if (!named) search.AddSearched(std::string("HKEY_LOCAL_MACHINE\\") + kGameKey + " in " + prefix + "/system.reg");
}

std::string FindSaveFolder(const std::vector<SteamLibrary>& libraries, WineRegistry& registry,
                           const std::string& prefix) {
    for (const SteamLibrary& library : libraries) {
        for (const char* documents : kProtonDocuments) {
            const std::string folder =
                library.folder + kCompatData + kAppId + kProtonUser + documents + kSavesInDocuments;
            if (IsFolder(folder)) return folder;
        }
    }
    if (prefix.empty()) return {};
    FolderLookup lookup(registry);
    std::string windowsFolder;
    std::string folder;
    if (lookup.GetSaveFolder(windowsFolder) == RegistryLookupResult::Found &&
        UnixPathInWinePrefix(prefix, windowsFolder, folder) && IsFolder(folder))
        return folder;
    return {};
}

}  // namespace

// One registry of the prefix serves the game's key and the save folder, so
// that each of its files is parsed once.
LinuxGameFolders FindLinuxGameFolders(const LinuxEnvironment& environment, const std::string& gameFolder) {
    Search search;
    const LinuxEnvironment places{WithoutTrailingSlashes(environment.home), environment.winePrefix};
    const std::vector<SteamLibrary> libraries = AllSteamLibraries(places.home);
    const std::string prefix = WinePrefix(places);
    WineRegistry registry(prefix);
    if (!gameFolder.empty()) {
        UseGameFolder(search.result, WithoutTrailingSlashes(gameFolder));
    } else if (!FindSteamGame(libraries, search) && !prefix.empty()) {
        FindWineGame(registry, prefix, search);
    }
    search.result.saveFolder = FindSaveFolder(libraries, registry, prefix);
    return search.result;
}

std::string GameNotFoundMessage(const LinuxGameFolders& folders) {
    if (folders.searched.empty()) return texts::kGameNotFoundNowhereToLook;
    std::string message = texts::kGameNotFoundOnLinux;
    for (const std::string& place : folders.searched) message += "\n" + place;
    return message;
}

}  // namespace kestrova
