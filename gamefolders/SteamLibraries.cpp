#include "gamefolders/SteamLibraries.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "gamefolders/KeyValues.h"
#include "gamefolders/TextFile.h"

namespace kestrova {

namespace {

// Steam has kept the list in either place, depending on its version.
const char* const kListFiles[] = {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"};

bool IsNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The numbered entries of the list: a path (older format) or a block with
// "path" and "apps" (current format), while there is room for them. Other
// entries ("ContentStatsID", "TimeNextStatsReport") are not libraries.
void AddListedLibraries(const KeyValues& list, std::vector<SteamLibrary>& libraries) {
    for (const KeyValues& entry : list.children) {
        if (libraries.size() > kMaxListedSteamLibraries) return;
        if (!IsNumber(entry.key)) continue;
        SteamLibrary library;
        if (!entry.isBlock) {
            library.folder = entry.value;
        } else {
            const KeyValues* path = entry.Find("path");
            if (path == nullptr || path->isBlock) continue;
            library.folder = path->value;
            if (const KeyValues* apps = entry.Find("apps"); apps != nullptr && apps->isBlock) {
                for (const KeyValues& app : apps->children) library.apps.push_back(app.key);
            }
        }
        if (!library.folder.empty()) libraries.push_back(std::move(library));
    }
}

}  // namespace

std::vector<SteamLibrary> ReadSteamLibraries(const std::string& steamFolder) {
    std::vector<SteamLibrary> libraries{{steamFolder, {}}};
    for (const char* name : kListFiles) {
        const std::optional<std::string> text = ReadTextFile(steamFolder + name, kMaxSteamListSize);
        KeyValues root;
        if (!text || !ParseKeyValues(*text, root)) continue;
        const KeyValues* list = root.Find("libraryfolders");
        if (list != nullptr && list->isBlock) AddListedLibraries(*list, libraries);
    }
    return libraries;
}

}  // namespace kestrova
