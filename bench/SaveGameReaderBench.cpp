// Reading a save game's whole structure (ReadSaveGame) and its header alone
// (ReadSaveGameHeader) against a loop that only reads the same file in 32 KiB
// chunks with the system's own call, measured in the same process: the real
// save games of tests/data, and one of 34 MB made from the real one. The files
// are copied or made in the benchmarks' folder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/RawFile.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

namespace {

struct SaveFile {
    const char* label;
    const char* source;  // under tests/data; null for the generated one
};

const SaveFile kRealSave{"real", "Save325Kheros.ess"};
const SaveFile kModdedSave{"german-39-plugins",
                           "german/Save 2 - Super Saiyajin - Skingrad, Level 3, Playing Time 07.58.54.ess"};
const SaveFile kGeneratedSave{"real-records-x14", nullptr};

constexpr int kRepeats = 14;

std::string DataPath(const char* name) { return std::string(KESTROVA_SOURCE_DIR) + "/tests/data/" + name; }

// Copies count bytes from in to out a mebibyte at a time, so that making the
// files leaves no mark on the process's peak memory.
void CopyBytes(std::ifstream& in, std::ofstream& out, std::uint64_t count) {
    std::vector<char> piece(std::size_t{1} << 20);
    while (count > 0) {
        const std::size_t size = count < piece.size() ? static_cast<std::size_t>(count) : piece.size();
        in.read(piece.data(), static_cast<std::streamsize>(size));
        out.write(piece.data(), static_cast<std::streamsize>(size));
        count -= size;
    }
}

std::uint32_t U32At(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<std::uint32_t>(bytes[3])
                                                                                       << 24;
}

void StoreU32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (8 * i));
}

// A save game of tens of MB laid out as the real one: the real save game with
// its change records there 14 times over, the form IDs of the copies changed
// in their top byte (so that the player's record stays one), and the count of
// records and the form ID array's offset put right; at the offsets that
// tests/data/README.md lists.
void WriteGeneratedSave(const std::string& path) {
    constexpr std::uint64_t kGlobal = 111478, kRecords = 118856, kRecordsEnd = 2379777, kLength = 2441299;
    std::ifstream in(DataPath("Save325Kheros.ess"), std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> start(kRecords);
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    const std::uint64_t arrayOffset =
        kRecords + (kRecordsEnd - kRecords) * kRepeats + (U32At(&start[kGlobal]) - kRecordsEnd);
    StoreU32(&start[kGlobal], static_cast<std::uint32_t>(arrayOffset));
    StoreU32(&start[kGlobal + 4], U32At(&start[kGlobal + 4]) * kRepeats);
    out.write(start.data(), static_cast<std::streamsize>(start.size()));
    std::vector<char> record(12 + 0xFFFF);
    for (int copy = 0; copy < kRepeats; ++copy) {
        in.seekg(static_cast<std::streamoff>(kRecords));
        for (std::uint64_t at = kRecords; at < kRecordsEnd;) {
            in.read(record.data(), 12);
            const std::size_t size = static_cast<unsigned char>(record[10]) | static_cast<unsigned char>(record[11])
                                                                                  << 8;
            in.read(record.data() + 12, static_cast<std::streamsize>(size));
            StoreU32(record.data(), U32At(record.data()) ^ static_cast<std::uint32_t>(copy) << 24);
            out.write(record.data(), static_cast<std::streamsize>(12 + size));
            at += 12 + size;
        }
    }
    CopyBytes(in, out, kLength - kRecordsEnd);
}

std::string PathOf(const SaveFile& save) {
    const std::string path = Folder().File(std::string(save.label) + ".ess");
    if (!std::filesystem::exists(path)) {
        if (save.source) {
            std::ifstream in(DataPath(save.source), std::ios::binary);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            CopyBytes(in, out, std::filesystem::file_size(DataPath(save.source)));
        } else {
            WriteGeneratedSave(path);
        }
    }
    return path;
}

void Finish(benchmark::State& state, const SaveFile& save, std::uint64_t size, long peakBefore) {
    state.SetLabel(save.label);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["peak_rss_kib"] = static_cast<double>(PeakResidentKiB());
    state.counters["rss_growth_kib"] = static_cast<double>(PeakResidentKiB() - peakBefore);
}

void SaveReadLoop(benchmark::State& state, const SaveFile& save) {
    const std::string path = PathOf(save);
    const long peakBefore = PeakResidentKiB();
    RawFile file(path);
    if (!file.IsOpen()) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    std::vector<std::uint8_t> chunk(RawFile::kChunk);
    std::uint64_t total = 0;
    for (auto _ : state) {
        total = file.ReadAll(chunk.data());
        benchmark::DoNotOptimize(total);
    }
    Finish(state, save, total, peakBefore);
}

void ReadWholeStructure(benchmark::State& state, const SaveFile& save) {
    const std::string path = PathOf(save);
    const long peakBefore = PeakResidentKiB();
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    for (auto _ : state) {
        const SaveGameReading reading = ReadSaveGame(file);
        if (!reading.structure) {
            state.SkipWithError(("the structure is not readable: " + reading.problem).c_str());
            return;
        }
        benchmark::DoNotOptimize(reading.structure->player.faceBlockOffset);
    }
    Finish(state, save, file.GetLength(), peakBefore);
    // One pass more, counting the bytes it reads.
    const long long before = BytesReadSoFar();
    const SaveGameReading reading = ReadSaveGame(file);
    const long long after = BytesReadSoFar();
    state.counters["change_records"] = static_cast<double>(reading.structure->changeRecordCount);
    if (before >= 0 && after >= 0) {
        state.counters["bytes_read_per_file_byte"] = static_cast<double>(after - before) / file.GetLength();
    }
}

void ReadHeaderAlone(benchmark::State& state, const SaveFile& save) {
    const std::string path = PathOf(save);
    const long peakBefore = PeakResidentKiB();
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    for (auto _ : state) {
        const std::optional<SaveGameHeader> header = ReadSaveGameHeader(file);
        if (!header) {
            state.SkipWithError("the header is not readable");
            return;
        }
        benchmark::DoNotOptimize(header->screenshot.rgb.data());
    }
    Finish(state, save, file.GetLength(), peakBefore);
}

}  // namespace

BENCHMARK_CAPTURE(SaveReadLoop, real, kRealSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadWholeStructure, real, kRealSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadHeaderAlone, real, kRealSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveReadLoop, modded, kModdedSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadWholeStructure, modded, kModdedSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveReadLoop, generated, kGeneratedSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadWholeStructure, generated, kGeneratedSave)->Unit(benchmark::kMillisecond);

}  // namespace kestrova
