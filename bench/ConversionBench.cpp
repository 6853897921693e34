// A whole conversion of the real save game as both front ends carry it out
// (PlanSave, then CarryOutPlan: the exclusive open, the structure and the face
// block's search, the backup's copy flushed to disk, the face written, the
// dates given back) against the least any conversion does: copying the
// save game to its backup's name, flushed to disk, and reading it once more,
// with the system's own calls. Both in the same process, on the same file in
// the benchmarks' folder; each pass first removes the backup the last one made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "bench/BenchFolder.h"
#include "bench/RawFile.h"
#include "core/conversion/Conversion.h"
#include "core/conversion/SaveFile.h"
#include "core/plan/ConversionPlan.h"
#include "core/plan/PlanExecution.h"
#include "core/plan/SaveStep.h"

namespace kestrova {

namespace {

const char* const kLabel = "real";

std::string SavePath() {
    const std::string path = Folder().File("conversion.ess");
    if (!std::filesystem::exists(path)) {
        std::filesystem::copy_file(std::string(KESTROVA_SOURCE_DIR) + "/tests/data/Save325Kheros.ess", path);
    }
    return path;
}

// A backup beside a save game that has none is made without a question.
class NoQuestions : public BackupQuestions {
public:
    bool RewriteBackup(const std::string&, const std::string&) override { return false; }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override { return false; }
};

// Copies from to a temporary name, flushed, then renamed to to.
bool CopyFlushed(const std::string& from, const std::string& to, std::vector<std::uint8_t>& chunk) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    const std::string temporary = to + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool copied = out != nullptr;
    std::size_t got = 0;
    while (copied && (got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
        copied = std::fwrite(chunk.data(), 1, got, out) == got;
    }
    std::fclose(in);
    if (out) {
        copied = std::fflush(out) == 0 && copied;
#ifndef _WIN32
        copied = ::fsync(::fileno(out)) == 0 && copied;
#endif
        copied = std::fclose(out) == 0 && copied;
    }
    return copied && std::rename(temporary.c_str(), to.c_str()) == 0;
}

void Finish(benchmark::State& state, const std::string& path) {
    state.SetLabel(kLabel);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void CopyAndReadOnce(benchmark::State& state) {
    const std::string path = SavePath();
    const std::string backup = BackupPath(path);
    std::vector<std::uint8_t> chunk(RawFile::kChunk);
    for (auto _ : state) {
        std::filesystem::remove(backup);
        if (!CopyFlushed(path, backup, chunk)) {
            state.SkipWithError("the copy failed");
            return;
        }
        RawFile file(path);
        benchmark::DoNotOptimize(file.ReadAll(chunk.data()));
    }
    Finish(state, path);
}

void WholeConversion(benchmark::State& state) {
    const std::string path = SavePath();
    const std::string backup = BackupPath(path);
    ConversionPlan plan;
    plan.faceGenValues.fill(0.25f);
    plan.saveFilePath = path;
    NoQuestions questions;
    for (auto _ : state) {
        std::filesystem::remove(backup);
        SaveStep save = PlanSave(plan);
        const ConversionResult result = CarryOutPlan(plan, save, questions);
        if (result.outcome != ConversionOutcome::Converted) {
            state.SkipWithError(("the conversion failed: " + result.failureReason).c_str());
            return;
        }
    }
    Finish(state, path);
}

}  // namespace

BENCHMARK(CopyAndReadOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeConversion)->Unit(benchmark::kMillisecond);

}  // namespace kestrova
