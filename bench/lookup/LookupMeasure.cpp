// Measures the Linux game lookup on hostile inputs, one case per process so
// that each reports its own peak memory: a Steam folder whose list names many
// libraries, and a Wine prefix whose system.reg holds a long key line. Beside
// each, the same process kind reading the same file once, as the baseline.
//
//   kestrova_lookup_measure libraries DIR COUNT   writes a home in DIR listing COUNT libraries
//   kestrova_lookup_measure registry DIR BYTES    writes a Wine prefix in DIR with a key line of BYTES
//   kestrova_lookup_measure lookup HOME PREFIX    runs the lookup ("-" for none)
//   kestrova_lookup_measure read FILE             reads the file once
//
// The last two print "milliseconds peak-KiB result".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "gamefolders/LinuxGameLookup.h"
#include "gamefolders/TextFile.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// A Steam folder whose libraryfolders.vdf lists count libraries, each naming
// the game's app, none of which exists: the lookup looks in every library it
// takes and finds no game. Only the fields the lookup reads, and little space,
// so that 200,000 of them stay within the list's size limit.
void WriteLibraries(const fs::path& dir, std::size_t count) {
    std::string list = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        list += "\"" + number + "\"{\"path\" \"/nowhere/" + number + "\" \"apps\"{\"22330\" \"1\"}}\n";
    }
    Write(dir / "home/.local/share/Steam/steamapps/libraryfolders.vdf", list + "}\n");
}

// A Wine prefix whose system.reg holds a key line of bytes bytes, of
// names one letter long, before the game's key in the 64-bit view alone (so
// that both views are opened), and the game where that key says.
void WriteRegistry(const fs::path& dir, std::size_t bytes) {
    const fs::path prefix = dir / "prefix";
    std::string deep = "[k";
    while (deep.size() + 6 <= bytes) deep += "\\\\k";
    deep += std::string(bytes - 3 - std::min(deep.size(), bytes - 3), 'k') + "] 1";
    Write(prefix / "system.reg", "WINE REGISTRY Version 2\n#arch=win64\n\n" + deep +
                                     "\n\"Deep\"=\"value\"\n\n[Software\\\\Bethesda Softworks\\\\Oblivion] 1\n"
                                     "\"Installed Path\"=\"C:\\\\Oblivion\\\\\"\n");
    Write(prefix / "user.reg", "WINE REGISTRY Version 2\n#arch=win64\n");
    Write(prefix / "drive_c/Oblivion/Data/Oblivion.esm", "TES4");
}

double Measure(const std::function<std::string()>& run, std::string& result) {
    const auto start = std::chrono::steady_clock::now();
    result = run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The peak resident set of this program, in KiB: VmHWM, which an exec starts
// afresh (getrusage's figure keeps the parent's from before the exec).
long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int Report(double milliseconds, const std::string& result) {
    std::printf("%.3f %ld %s\n", milliseconds, PeakKib(), result.c_str());
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kestrova_lookup_measure libraries DIR COUNT | registry DIR BYTES | lookup HOME PREFIX | "
                 "read FILE\n");
    return 2;
}

}  // namespace

}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    if ((mode == "libraries" || mode == "registry") && argc == 4) {
        const std::size_t number = std::strtoull(argv[3], nullptr, 10);
        mode == "libraries" ? WriteLibraries(argv[2], number) : WriteRegistry(argv[2], number);
        return 0;
    }
    std::string result;
    if (mode == "lookup" && argc == 4) {
        const std::string home = argv[2] == std::string("-") ? "" : argv[2];
        const std::string prefix = argv[3] == std::string("-") ? "" : argv[3];
        const double milliseconds = Measure(
            [&] {
                const LinuxGameFolders found = FindLinuxGameFolders({home, prefix});
                return (found.GameFound() ? "found" : "not-found") + std::string(",") +
                       std::to_string(found.searched.size()) + "-places";
            },
            result);
        return Report(milliseconds, result);
    }
    if (mode == "read" && argc == 3) {
        const double milliseconds = Measure(
            [&] {
                const auto text = ReadTextFile(argv[2], std::uintmax_t(1) << 40);
                return text ? std::to_string(text->size()) + "-bytes" : std::string("unread");
            },
            result);
        return Report(milliseconds, result);
    }
    return Usage();
}
