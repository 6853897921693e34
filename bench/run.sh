#!/usr/bin/env bash
# Measures FindInFile against a loop that only reads the same file, over files
# of 64 MiB and 256 MiB with the pattern absent, and writes the figures into
# README.md between the benchmark markers.
# Usage: bench/run.sh   (BENCH_BUILD_DIR picks another build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kestrova_bench

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Random bytes: the first byte of a pattern turns up every 256 bytes or so.
head -c $((64 << 20)) /dev/urandom >"$data/search-64.bin"
head -c $((256 << 20)) /dev/urandom >"$data/search-256.bin"

KESTROVA_BENCH_DIR="$data" "$build/bench/kestrova_bench" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$data/results.json" --benchmark_out_format=json

python3 - "$data/results.json" README.md <<'PY'
import json, platform, re, sys

results, readme = sys.argv[1], sys.argv[2]
with open(results) as f:
    report = json.load(f)
median = {b["run_name"]: b for b in report["benchmarks"] if b.get("aggregate_name") == "median"}

def ms(name):
    return median[name]["real_time"]

sizes = (64, 256)
lines = [
    "## Pattern search speed",
    "",
    "FindInFile over a file of random bytes without the pattern, against a loop that",
    "only reads the same file in 32 KiB chunks through CMyFile (median of 5 runs,",
    "file in the page cache; %s, %d logical CPUs)." % (platform.machine(), report["context"]["num_cpus"]),
    "",
    "| | 64 MiB | 256 MiB |",
    "|---|---|---|",
    "| read loop alone | %.1f ms | %.1f ms |" % tuple(ms("ReadLoop/%d" % s) for s in sizes),
]
for label, bench in (("6-byte subrecord header", "SubrecordSearch"), ("259-byte race pattern", "RaceSearch")):
    lines.append("| %s: search time / read-loop time | %.2fx | %.2fx |"
                 % ((label,) + tuple(ms("%s/%d" % (bench, s)) / ms("ReadLoop/%d" % s) for s in sizes)))
for label, bench in (("6-byte search", "SubrecordSearch"), ("259-byte search", "RaceSearch")):
    figures = [median["%s/%d" % (bench, s)] for s in sizes]
    lines.append("| %s: peak memory of the process (growth during the search) | %d KiB (+%d) | %d KiB (+%d) |"
                 % ((label,) + tuple(v for f in figures for v in (f["peak_rss_kib"], f["rss_growth_kib"]))))
lines += ["", "Rerun with `bench/run.sh` (builds the Release build, makes the files in a", "temporary folder and rewrites this section)."]

with open(readme) as f:
    text = f.read()
begin, end = "<!-- BEGIN benchmark -->", "<!-- END benchmark -->"
pattern = re.compile(re.escape(begin) + ".*?" + re.escape(end), re.S)
if not pattern.search(text):
    sys.exit("README.md has no benchmark markers")
text = pattern.sub(lambda _: begin + "\n" + "\n".join(lines) + "\n" + end, text, count=1)
with open(readme, "w") as f:
    f.write(text)
print("\n".join(lines))
PY
