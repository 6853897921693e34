/*
 * Turns a Windows path into a Unix one in two steps: the drive letter is resolved to a folder
 * through the prefix's dosdevices, then the remaining names are joined to it one by one. Apart
 * from the drive's root, nothing is looked up on disk, so the result need not exist and names keep
 * their case as given.
 */
#include "gamefolders/WinePath.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// The Unix folder of the drive's root, or an empty path.
fs::path DriveRoot(const std::string& prefix, char letter) {
    const fs::path devices = fs::path(prefix) / "dosdevices";
    const fs::path link = devices / (std::string(1, letter) + ":");
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    // A relative target counts from dosdevices, not from the working folder: ../drive_c in
    // /p/dosdevices gives /p/drive_c.
    if (!error) return (target.is_absolute() ? target : devices / target).lexically_normal();
    // A drive may also be a plain folder in place of a link.
    if (fs::is_directory(link, error)) return link;
    if (letter == 'c') return fs::path(prefix) / "drive_c";
    return {};
}

}  // namespace

bool UnixPathInWinePrefix(const std::string& prefix, const std::string& windowsPath, std::string& unixPath) {
    if (windowsPath.size() < 2 || !std::isalpha(static_cast<unsigned char>(windowsPath[0])) || windowsPath[1] != ':')
        return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    std::string path = DriveRoot(prefix, letter).string();
    if (path.empty()) return false;
    while (path.size() > 1 && path.back() == '/') path.pop_back();

    std::string name;
    const auto addName = [&] {
        if (name.empty()) return;
        // A drive that leads to / already ends in a slash, so z:\home gives /home, not //home.
        if (path.back() != '/') path += '/';
        path += name;
        name.clear();
    };
    // Starts after the letter and colon; empty names between repeated separators are dropped by
    // addName.
    for (std::size_t i = 2; i < windowsPath.size(); ++i) {
        const char c = windowsPath[i];
        if (c == '\\' || c == '/') {
            addName();
        } else {
            name += c;
        }
    }
    addName();
    unixPath = path;
    return true;
}

}  // namespace kestrova
