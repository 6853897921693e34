#!/usr/bin/env bash
# Measures FindInFile against a loop that only reads the same file with the
# system's read call, and GNU grep on the same files, and the save game reader
# against the same loop on save games, and a whole conversion against copying and
# reading the save game once, and writes the figures into doc/benchmarks.md
# between the benchmark, save benchmark and conversion benchmark markers.
# Usage: bench/run.sh [search|save|convert]   (all by default; BENCH_BUILD_DIR picks another build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
part=${1:-both}
case "$part" in
  search) filter='^(ReadLoop|Subrecord|Race|OneByteWorstCase|ShortRunsWorstCase)' ;;
  save) filter='^(SaveReadLoop|ReadWholeStructure|ReadHeaderAlone)' ;;
  convert) filter='^(CopyAndReadOnce|WholeConversion)' ;;
  both) filter='.' ;;
  *) echo "usage: $0 [search|save|convert]" >&2; exit 2 ;;
esac
scripts/install-deps.sh

build=${BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kestrova_bench

# The benchmark makes its files and each case's pattern here; grep searches them afterwards.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

KESTROVA_BENCH_DIR="$data" "$build/bench/kestrova_bench" --benchmark_filter="$filter" \
  --benchmark_repetitions=20 --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$data/results.json" --benchmark_out_format=json

python3 - "$data" doc/benchmarks.md "$part" <<'PY'
import json, os, platform, re, statistics, subprocess, sys, time

data, readme, part = sys.argv[1], sys.argv[2], sys.argv[3]
with open(os.path.join(data, "results.json")) as f:
    report = json.load(f)
median = {b["run_name"]: b for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
read_loop = {b["label"]: b["real_time"] for name, b in median.items() if name.startswith("ReadLoop/")}
avx2 = "avx2" in open("/proc/cpuinfo").read() if os.path.exists("/proc/cpuinfo") else False

def grep_ms(pattern, path, runs=5):
    command = ["grep", "-a", "-F", "-c", "-f", pattern, path]
    environment = dict(os.environ, LC_ALL="C")
    times = []
    for run in range(runs + 1):
        start = time.perf_counter()
        subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, check=False)
        if run > 0:
            times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)

def search_lines():
    cases = (
        ("Subrecord", "6-byte subrecord header", "256 MiB of random bytes"),
        ("Race", "259-byte race pattern", "256 MiB of random bytes"),
        ("OneByteWorstCase", "128 `a`, one `b`, 129 `a`", "64 MiB of `a`"),
        ("ShortRunsWorstCase", "259 `a`", "64 MiB of runs of 258 `a`, each closed by a `c`"),
    )
    lines = [
        "## Pattern search speed",
        "",
        "FindInFile against a loop that only reads the same file in 32 KiB chunks with",
        "the system's own call (`read`; `ReadFile` on Windows), not through CMyFile, in",
        "the same Google Benchmark process: median of 20 repetitions of at least 0.2 s,",
        "run in random interleaved order, files in the page cache, pattern absent",
        "(%s, %d logical CPUs%s)."
        % (platform.machine(), report["context"]["num_cpus"], ", AVX2" if avx2 else ""),
        "GNU grep ran as `LC_ALL=C grep -a -F -c -f PATTERN FILE` on the same files",
        "(`-a`, or grep cuts binary data at zero bytes and the patterns that hold one never",
        "match): the whole process timed from outside, median of 5 runs after one, divided",
        "by the same read loop's median.",
        "",
        "| pattern | file | read loop | FindInFile / read loop | grep / read loop | peak memory (growth in the search) |",
        "|---|---|---|---|---|---|",
    ]
    for bench, pattern, content in cases:
        figure = median[bench]
        base = read_loop[figure["label"]]
        grep = grep_ms(os.path.join(data, bench + ".pattern"), os.path.join(data, figure["label"]))
        lines.append("| %s | %s | %.1f ms | %.2fx | %.2fx | %d KiB (+%d) |"
                     % (pattern, content, base, figure["real_time"] / base, grep / base,
                        figure["peak_rss_kib"], figure["rss_growth_kib"]))
    lines += [
        "",
        "FindInFile looks for two of the pattern's bytes at once (its rarest byte and the",
        "farthest one that differs from it), 64 places at a time with AVX2 where the",
        "processor has it (not in the Windows build), and compares the whole pattern only",
        "where both agree. Once those comparisons have cost more than about twice the",
        "bytes passed, the rest of the buffer goes to a Two-Way search, linear on any data.",
        "The last two rows are worst cases: every place agrees with the pattern's first",
        "and last bytes (the rare `b` keeps the first pass fast), or with any two of its",
        "bytes (the Two-Way search takes over). The file position is counted",
        "rather than asked of the system before every chunk, and the length asked again",
        "only when the position reaches it: each of those calls costs a good part of a",
        "32 KiB read.",
        "",
        "Rerun with `bench/run.sh` (builds the Release build, makes the files in a",
        "temporary folder and rewrites this section).",
    ]
    return lines

def save_lines():
    saves = (
        ("real", "the real save game (tests/data)"),
        ("german-39-plugins", "a German edition's save of a game with 39 plugins (tests/data/german)"),
        ("real-records-x14", "the real one with its change records 14 times over"),
    )
    lines = [
        "## Save game reading speed",
        "",
        "ReadSaveGame (the header with its screenshot, the plugins, the global data, every",
        "change record to the form ID array, the world spaces) and ReadSaveGameHeader",
        "against the same read loop over the same save game, in the same process: median",
        "of 20 repetitions of at least 0.2 s in random interleaved order, files in the page",
        "cache (%s, %d logical CPUs). \"Read\" is what the reader read through the"
        % (platform.machine(), report["context"]["num_cpus"]),
        "system's read calls (`rchar` of /proc/self/io) over the file's size. The files are",
        "written a mebibyte or a record at a time, so that the peak memory is the reading's.",
        "",
        "| save game | size | change records | read loop | ReadSaveGame / read loop | read | peak memory (growth in the reading) |",
        "|---|---|---|---|---|---|---|",
    ]
    for label, what in saves:
        loop = read_loop_of(label)
        whole = by_label("ReadWholeStructure/", label)
        lines.append("| %s | %.1f MB | %s | %.2f ms | %.2fx | %.3f | %d KiB (+%d) |"
                     % (what, whole["file_bytes"] / 1e6, format(int(whole["change_records"]), ","), loop,
                        whole["real_time"] / loop, whole["bytes_read_per_file_byte"], whole["peak_rss_kib"],
                        whole["rss_growth_kib"]))
    header = by_label("ReadHeaderAlone/", "real")
    lines += [
        "",
        "ReadSaveGameHeader alone (what the save page shows) takes %.3f ms on the real save game,"
        % header["real_time"],
        "%.3fx its read loop: it reads no further than the header's 110,702 bytes." % (header["real_time"] / read_loop_of("real")),
        "The reader reads the file once, forward, through one 64 KiB buffer, and skips what it",
        "does not need by seeking when that is far; the rest of its time is the walk through",
        "the change records in the buffer, about 2 ns a record, one after the other as each",
        "one's size tells where the next begins. Memory stays within the buffer, the",
        "screenshot and the player's record, whatever the file's size.",
        "",
        "Rerun with `bench/run.sh save` (or `bench/run.sh` for both sections).",
    ]
    return lines

def convert_lines():
    copy = by_label("CopyAndReadOnce", "real")
    whole = by_label("WholeConversion", "real")
    return [
        "## Conversion speed",
        "",
        "A whole conversion of the real save game (tests/data, %.1f MB) as both front ends carry"
        % (whole["file_bytes"] / 1e6),
        "out their plan (PlanSave, then CarryOutPlan): the exclusive open, the structure read",
        "once and the face block found, the backup's copy flushed to disk, the face written and",
        "the dates given back; against the least a conversion does, copying the",
        "save game to the backup's name (flushed to disk) and reading it once more with the",
        "system's own calls. Both in the same process on the same file, each pass removing the",
        "last one's backup first: median of 20 repetitions of at least 0.2 s in random",
        "interleaved order, files in the page cache (%s, %d logical CPUs)."
        % (platform.machine(), report["context"]["num_cpus"]),
        "",
        "| | copy and one read | whole conversion | conversion / copy and one read |",
        "|---|---|---|---|",
        "| CPU time | %.2f ms | %.2f ms | %.2fx |" % (copy["cpu_time"], whole["cpu_time"], whole["cpu_time"] / copy["cpu_time"]),
        "| wall time | %.2f ms | %.2f ms | %.2fx |" % (copy["real_time"], whole["real_time"], whole["real_time"] / copy["real_time"]),
        "",
        "The conversion reads the save game's structure once and its bytes once more for the",
        "backup, no more than twice its size (tests/core/conversion/posix/ConversionReadsTest.cpp",
        "counts it, and tests/cli/posix/ConverterOpensTheSaveOnceTest.cpp for the converter as a",
        "whole, with its one open); the wall time is mostly the flushes to disk that both make.",
        "",
        "Rerun with `bench/run.sh convert` (or `bench/run.sh` for every section).",
    ]

def by_label(prefix, label):
    for name, b in median.items():
        if name.startswith(prefix) and b.get("label") == label:
            return b
    sys.exit("no %s%s figure" % (prefix, label))

def read_loop_of(label):
    return by_label("SaveReadLoop/", label)["real_time"]

with open(readme) as f:
    text = f.read()
sections = []
if part in ("search", "both"):
    sections.append(("<!-- BEGIN benchmark -->", "<!-- END benchmark -->", search_lines()))
if part in ("save", "both"):
    sections.append(("<!-- BEGIN save benchmark -->", "<!-- END save benchmark -->", save_lines()))
if part in ("convert", "both"):
    sections.append(("<!-- BEGIN conversion benchmark -->", "<!-- END conversion benchmark -->", convert_lines()))
for begin, end, lines in sections:
    pattern = re.compile(re.escape(begin) + ".*?" + re.escape(end), re.S)
    if not pattern.search(text):
        sys.exit(readme + " has no markers " + begin)
    text = pattern.sub(lambda _: begin + "\n" + "\n".join(lines) + "\n" + end, text, count=1)
    print("\n".join(lines))
with open(readme, "w") as f:
    f.write(text)
PY
