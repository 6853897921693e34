#pragma once
// What the user is told when the game is not found: the registry's key or
// value that could not be read on Windows, the places searched on Linux.

namespace kestrova {
namespace texts {

constexpr char kGameKeyNotOpened[] =
    "It seems that Oblivion is not installed on your computer or the "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion registry key is not accessible.";
constexpr char kGameValueNotRead[] =
    "It seems that Oblivion is not installed on your computer or the "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion\\Installed Path registry value "
    "is not accessible.";
// On Linux, where there is no registry: followed by the places searched, one per line.
constexpr char kGameNotFoundOnLinux[] =
    "It seems that Oblivion is not installed on your computer: no installed game was found in any of these "
    "places:";
// On Linux, when neither a home folder nor a Wine prefix was known.
constexpr char kGameNotFoundNowhereToLook[] =
    "It seems that Oblivion is not installed on your computer: neither HOME nor WINEPREFIX is set, so there was no "
    "place to look for it.";

}  // namespace texts
}  // namespace kestrova
