/*
 * Builds real folder trees and text files under a temporary folder, laid out as Steam, Proton and
 * Wine leave them, so that folder lookups run against an actual disk. The constructor makes just
 * the home folder, and a test then adds what it needs through static helpers that take full paths
 * and keep no state. The text builders return strings for the test to pass to Write, while
 * MakeWinePrefix builds its texts and writes them itself.
 */
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kestrova {

namespace fs = std::filesystem;

const char kWow64GameKey[] = "Software\\Wow6432Node\\Bethesda Softworks\\Oblivion";
const char kPlainGameKey[] = "Software\\Bethesda Softworks\\Oblivion";

namespace {

// Backslashes and the delimiter escaped, as both Steam and Wine write texts.
std::string Escaped(const std::string& text, char delimiter) {
    // With a quote as the delimiter, a"b\c becomes a\"b\\c. A backslash is escaped whatever the
    // delimiter is, or a reader would take it as the start of an escape.
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == delimiter) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string Quoted(const std::string& text) { return "\"" + Escaped(text, '"') + "\""; }

}  // namespace

// m_home is built from m_dir, so m_dir must stay declared before it in the class.
FakeLinuxHome::FakeLinuxHome() : m_home(m_dir.Path("home")) { MakeFolder(m_home); }

void FakeLinuxHome::Write(const std::string& path, const std::string& text) {
    MakeFolder(fs::path(path).parent_path().string());
    // Truncating lets a test replace a file that a helper wrote earlier, such as the system.reg of
    // MakeWinePrefix.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails this late still sets the stream's error
    // state before the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

void FakeLinuxHome::MakeFolder(const std::string& path) { fs::create_directories(path); }

std::string FakeLinuxHome::InstallGame(const std::string& library) {
    const std::string game = library + "/steamapps/common/Oblivion";
    Write(game + "/Data/Oblivion.esm", "TES4");
    return game;
}

std::string FakeLinuxHome::MakeProtonSaves(const std::string& library, const std::string& documents) {
    const std::string saves =
        library + "/steamapps/compatdata/22330/pfx/drive_c/users/steamuser/" + documents + "/My Games/Oblivion/Saves";
    MakeFolder(saves);
    return saves;
}

std::string FakeLinuxHome::OldLibraryList(const std::vector<std::string>& folders) {
    std::string text =
        "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1558451506\"\n"
        "\t\"ContentStatsID\"\t\t\"7825075166457755736\"\n";
    // The old format numbers its folders from 1, so folders[0] gets the key "1", whereas the new
    // format below starts at "0".
    for (std::size_t i = 0; i < folders.size(); ++i)
        text += "\t\"" + std::to_string(i + 1) + "\"\t\t" + Quoted(folders[i]) + "\n";
    return text + "}\n";
}

std::string FakeLinuxHome::NewLibraryList(const std::vector<ListedLibrary>& libraries) {
    std::string text = "\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-5740639267058770728\"\n";
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t" + Quoted(libraries[i].folder) +
                "\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"8152063291376049057\"\n"
                "\t\t\"totalsize\"\t\t\"512108785664\"\n\t\t\"apps\"\n\t\t{\n";
        // The app id is the key of the entry, so a reader must look for the game among the keys of
        // "apps", not among the values.
        for (const std::string& app : libraries[i].apps) text += "\t\t\t" + Quoted(app) + "\t\t\"4404547\"\n";
        text += "\t\t}\n\t}\n";
    }
    return text + "}\n";
}

std::string FakeLinuxHome::WineRegistryText(const std::vector<WineKey>& keys, const std::string& arch) {
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" + arch + "\n";
    for (const WineKey& key : keys) {
        // The path stands between brackets, so here the closing bracket is escaped instead of the
        // quote, and each backslash is doubled.
        text += "\n[" + Escaped(key.path, ']') + "] 1797914280\n#time=1dd91ce3982802a\n";
        for (const auto& [name, value] : key.strings) text += Quoted(name) + "=" + Quoted(value) + "\n";
    }
    return text;
}

std::string FakeLinuxHome::MakeWinePrefix(const std::string& prefix, const std::string& gameKey,
                                          const std::string& windowsFolder, const std::string& arch) {
    const std::string driveC = prefix + "/drive_c";
    MakeFolder(driveC);
    MakeFolder(prefix + "/dosdevices");
    // The target is relative to dosdevices, where the link lies. Creating a link that exists
    // throws, so call this once for each prefix.
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    fs::create_directory_symlink("/", prefix + "/dosdevices/z:");
    Write(prefix + "/system.reg", WineRegistryText({{gameKey, {{"Installed Path", windowsFolder}}}}, arch));
    Write(
        prefix + "/user.reg",
        WineRegistryText({{"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                           {{"AppData", "C:\\users\\me\\AppData\\Roaming"}, {"Personal", "C:\\users\\me\\Documents"}}}},
                         arch));
    return driveC;
}

}  // namespace kestrova
