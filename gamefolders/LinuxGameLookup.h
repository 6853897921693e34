#pragma once
// Where the game and the player's save games are on Linux, for the programs
// that run natively there (the command-line converter, the Linux wizard): the
// game installed through Steam (native or Flatpak) or in a Wine prefix, the
// save games in Proton's prefix of the game or in the Wine prefix. Nothing is
// kept between calls, and nothing here reads the process's environment: the
// caller gives the home folder and the variables.

#include <string>
#include <vector>

namespace kestrova {

struct LinuxEnvironment {
    std::string home;        // the user's home folder ($HOME); empty skips the places under it
    std::string winePrefix;  // $WINEPREFIX; empty when unset, which means ~/.wine
};

struct LinuxGameFolders {
    // The game's folder, its master file (gameFolder + "/Data/Oblivion.esm")
    // and its data folder (gameFolder + "/Data"); all three empty when no game
    // was found.
    std::string gameFolder;
    std::string masterFile;
    std::string pluginFolder;
    // The first save folder found that exists; empty when there is none.
    std::string saveFolder;
    // Every place where the game was looked for, in the order looked, each
    // once: game folders, or the registry key of a Wine prefix that named no
    // folder. Empty when the caller named the game folder.
    std::vector<std::string> searched;

    bool GameFound() const { return !gameFolder.empty(); }
};

// Finds the game and the save folder.
//
// The game, unless gameFolder names it (taken as given, without a check, as the
// converter's --game FOLDER): the first of these that holds Data/Oblivion.esm:
//   1. steamapps/common/Oblivion (Steam's app 22330) in each Steam library:
//      the Steam folders ~/.steam/steam, ~/.local/share/Steam and Flatpak's
//      ~/.var/app/com.valvesoftware.Steam/.local/share/Steam, each followed by
//      the libraries its libraryfolders.vdf lists (under steamapps/ or
//      config/, in either of Steam's formats; the first 100 of them, from a
//      file of at most 16 MiB: ReadSteamLibraries), each library once, those
//      whose list names app 22330 first;
//   2. the folder that the "Installed Path" value of
//      HKEY_LOCAL_MACHINE\SOFTWARE\Bethesda Softworks\Oblivion names in the
//      Wine prefix ($WINEPREFIX, else ~/.wine), read from the prefix's
//      system.reg in the 32-bit view and then in the 64-bit one (the file
//      parsed once, within the bounds of WineRegistry), mapped onto the
//      prefix's drives.
//
// The save folder: the first of these that exists:
//   1. in each of those Steam libraries, Proton's prefix of the game,
//      steamapps/compatdata/22330/pfx/drive_c/users/steamuser/ followed by
//      Documents (or, in older prefixes, My Documents) and
//      /My Games/Oblivion/Saves; the library need not be the game's (with the
//      game on a Steam Deck's SD card the prefix stays on the internal drive);
//   2. the Wine prefix's "Personal" folder (its user.reg) followed by
//      /My Games/Oblivion/Saves.
LinuxGameFolders FindLinuxGameFolders(const LinuxEnvironment& environment, const std::string& gameFolder = {});

// The message for a game not found, in the style of the registry lookup's
// messages: "It seems that Oblivion is not installed on your computer: no
// installed game was found in any of these places:" followed by the places
// searched, one per line; when there were none (no home folder and no Wine
// prefix), a message that says so.
std::string GameNotFoundMessage(const LinuxGameFolders& folders);

}  // namespace kestrova
