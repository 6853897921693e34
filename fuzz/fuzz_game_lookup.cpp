// Any input as Steam's library list and as both registry files of a Wine
// prefix, read by the real Linux lookup. Whatever the input: the libraries
// taken stay within their bound, the registry's parse holds no more than the
// input, every key it names opens (its parents too), the registry opens the
// game's key exactly when the parse holds it, the lookup names a bounded
// number of places, and the files are left as they were.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "gamefolders/LinuxGameLookup.h"
#include "gamefolders/SteamLibraries.h"
#include "gamefolders/WineRegistry.h"
#include "gamefolders/WineRegistryFile.h"

namespace kestrova {

namespace {

// Whether the text's first line, without its line end, is Wine's header.
bool HasHeader(const std::string& text) {
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    return first == "WINE REGISTRY Version 2";
}

// The bytes of names and data that the parse holds.
std::size_t Held(const WineRegistryFile& file) {
    std::size_t held = 0;
    for (const auto& [path, values] : file.keys) {
        held += path.size();
        for (const auto& [name, value] : values) held += name.size() + value.data.size();
    }
    return held;
}

// Checks a key's first parents, enough to reach past the game's key.
constexpr int kParentsChecked = 8;

}  // namespace

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes bytes(input, input + size);
    const std::string text(bytes.begin(), bytes.end());
    const TempDir& folder = FuzzFolder();
    const std::string home = folder.Path("home");
    const std::string steam = home + "/.local/share/Steam";
    const std::string prefix = folder.Path("prefix");
    const std::vector<std::string> files = {steam + "/steamapps/libraryfolders.vdf", prefix + "/system.reg",
                                            prefix + "/user.reg"};
    for (const std::string& path : files) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, bytes);
    }

    const std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    FUZZ_CHECK(!libraries.empty() && libraries.size() <= 1 + kMaxListedSteamLibraries);
    FUZZ_CHECK(libraries[0].folder == steam && libraries[0].apps.empty());
    for (std::size_t i = 1; i < libraries.size(); ++i) FUZZ_CHECK(!libraries[i].folder.empty());

    WineRegistryFile file;
    const bool parsed = ParseWineRegistryFile(text, file);
    FUZZ_CHECK(parsed == HasHeader(text));
    FUZZ_CHECK(Held(file) <= size);
    for (const auto& [path, values] : file.keys) {
        FUZZ_CHECK(path == LowerRegistryName(path));
        FUZZ_CHECK(file.FindKey(path) == &values);
        std::size_t slash = path.find('\\');
        for (int i = 0; i < kParentsChecked && slash != std::string::npos; ++i, slash = path.find('\\', slash + 1))
            FUZZ_CHECK(file.FindKey(path.substr(0, slash)) != nullptr);
    }

    WineRegistry registry(prefix);
    for (const unsigned long view : {kKeyWow64View32, kKeyWow64View64}) {
        Registry::Key key = 0;
        const long opened = registry.OpenKey(RegistryRoot::LocalMachine, "SOFTWARE\\Bethesda Softworks\\Oblivion",
                                             kKeyRead | view, key);
        const std::string path = view == kKeyWow64View32 && !file.win32
                                     ? "software\\wow6432node\\bethesda softworks\\oblivion"
                                     : "software\\bethesda softworks\\oblivion";
        const WineRegistryValues* values = parsed ? file.FindKey(path) : nullptr;
        FUZZ_CHECK((opened == 0) == (values != nullptr));
        if (opened != 0) continue;
        unsigned long type = 0;
        unsigned long capacity = 256;
        std::string data;
        const long queried = registry.QueryValue(key, "Installed Path", type, data, capacity);
        registry.CloseKey(key);
        const auto value = values->find("installed path");
        FUZZ_CHECK((queried == kRegistryFileNotFound) == (value == values->end()));
        if (queried == 0) FUZZ_CHECK(type == value->second.type && data == value->second.data);
    }

    // The three Steam folders with the libraries each lists, and the game's
    // key or the folders both views name.
    const LinuxGameFolders found = FindLinuxGameFolders({home, prefix});
    FUZZ_CHECK(found.searched.size() <= 3 * (1 + kMaxListedSteamLibraries) + 2);
    if (found.GameFound()) FUZZ_CHECK(std::filesystem::is_regular_file(found.masterFile));

    for (const std::string& path : files) FUZZ_CHECK(ReadFileBytes(path) == bytes);
    return 0;
}

}  // namespace kestrova
