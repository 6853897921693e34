// FindInFile against a loop that only reads the same file in 32 KiB chunks with
// the system's own call (read or ReadFile), measured in the same process. The
// files are made here, in the folder named by KESTROVA_BENCH_DIR (left there,
// with each case's pattern beside them, for other tools to search) or else in a
// temporary folder removed at exit. No case's pattern is in its file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/RawFile.h"
#include "core/files/MyFile.h"
#include "core/search/PatternSearch.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMiB = std::size_t{1} << 20;

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file the cases search, written on first use a mebibyte at a time, so that
// making it leaves no mark on the process's peak memory.
struct Content {
    const char* name;
    std::size_t mebibytes;
    void (*fill)(Bytes& block, std::size_t offset);
};

// Random bytes: any one byte value turns up every 256 bytes or so.
void FillRandom(Bytes& block, std::size_t offset) {
    std::mt19937_64 random(offset);
    for (std::size_t i = 0; i < block.size(); i += 8) {
        const std::uint64_t value = random();
        for (std::size_t k = 0; k < 8; ++k) {
            block[i + k] = static_cast<std::uint8_t>(value >> (8 * k));
        }
    }
}

void FillOneByte(Bytes& block, std::size_t) { std::fill(block.begin(), block.end(), 'a'); }

// Runs of 258 'a', each closed by a 'c': every 'a' but could begin a run of 259
// 'a', and none does.
void FillShortRuns(Bytes& block, std::size_t offset) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = (offset + i) % 259 == 258 ? 'c' : 'a';
    }
}

const Content kRandom{"random-256MiB.bin", 256, FillRandom};
const Content kOneByte{"a-64MiB.bin", 64, FillOneByte};
const Content kShortRuns{"runs-64MiB.bin", 64, FillShortRuns};

std::string PathOf(const Content& content) {
    const std::string path = Folder().File(content.name);
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        Bytes block(kMiB);
        for (std::size_t i = 0; i < content.mebibytes; ++i) {
            content.fill(block, i * kMiB);
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        }
    }
    return path;
}

void Finish(benchmark::State& state, const Content& content, std::uint64_t size, long peakBefore) {
    state.SetLabel(content.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    state.counters["peak_rss_kib"] = static_cast<double>(PeakResidentKiB());
    state.counters["rss_growth_kib"] = static_cast<double>(PeakResidentKiB() - peakBefore);
}

void ReadLoop(benchmark::State& state, const Content& content) {
    const std::string path = PathOf(content);
    const long peakBefore = PeakResidentKiB();
    RawFile file(path);
    if (!file.IsOpen()) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    Bytes chunk(RawFile::kChunk);
    std::uint64_t total = 0;
    for (auto _ : state) {
        total = file.ReadAll(chunk.data());
        benchmark::DoNotOptimize(total);
    }
    Finish(state, content, total, peakBefore);
}

void Search(benchmark::State& state, const Content& content, const std::string& caseName, const Bytes& pattern) {
    const std::string path = PathOf(content);
    WriteBytes(Folder().File(caseName + ".pattern"), pattern);
    const long peakBefore = PeakResidentKiB();
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    for (auto _ : state) {
        file.Seek(0, CMyFile::SeekFrom::Begin);
        const std::int64_t result = FindInFile(file, pattern.data(), static_cast<std::uint16_t>(pattern.size()));
        if (result != kPatternNotFound) {
            state.SkipWithError("the pattern is in the file; the figures would not be comparable");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    Finish(state, content, file.GetLength(), peakBefore);
}

// A face subrecord header, as the race lookup searches for it.
void Subrecord(benchmark::State& state) { Search(state, kRandom, "Subrecord", {'F', 'G', 'G', 'S', 0xC8, 0x00}); }

// The longest race pattern: a name of 254 characters, a zero byte and "DESC".
void Race(benchmark::State& state) {
    Bytes pattern;
    for (int i = 0; i < 254; ++i) {
        pattern.push_back(static_cast<std::uint8_t>("Kestrova"[i % 8]));
    }
    pattern.push_back(0);
    pattern.insert(pattern.end(), {'D', 'E', 'S', 'C'});
    Search(state, kRandom, "Race", pattern);
}

// Every place of the file agrees with the pattern's first and last 128 bytes.
void OneByteWorstCase(benchmark::State& state) {
    Bytes pattern(258, 'a');
    pattern[128] = 'b';
    Search(state, kOneByte, "OneByteWorstCase", pattern);
}

// A pattern with no byte rarer than the others, in a file that agrees with it
// nearly everywhere.
void ShortRunsWorstCase(benchmark::State& state) { Search(state, kShortRuns, "ShortRunsWorstCase", Bytes(259, 'a')); }

}  // namespace

BENCHMARK_CAPTURE(ReadLoop, random, kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(Subrecord)->Unit(benchmark::kMillisecond);
BENCHMARK(Race)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLoop, a, kOneByte)->Unit(benchmark::kMillisecond);
BENCHMARK(OneByteWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLoop, runs, kShortRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(ShortRunsWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace kestrova

BENCHMARK_MAIN();
