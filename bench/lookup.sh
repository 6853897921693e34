#!/usr/bin/env bash
# Measures the Linux game lookup on hostile inputs against reading the same
# file once, each case in a process of its own (time and peak memory), and
# writes the figures into doc/robustness.md between the lookup markers.
# Usage: bench/lookup.sh   (BENCH_BUILD_DIR picks another build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kestrova_lookup_measure

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

python3 - "$build/bench/kestrova_lookup_measure" "$data" doc/robustness.md <<'PY'
import os, platform, re, statistics, subprocess, sys

measure, data, readme = sys.argv[1:4]
runs = 7

def write(*arguments):
    subprocess.run([measure, *arguments], check=True)

def run(*arguments):
    out = subprocess.run([measure, *arguments], check=True, capture_output=True, text=True).stdout.split()
    return float(out[0]), int(out[1]), out[2]

# The lookup and the read alternate, so that both see the same machine.
def median_of(lookup, read):
    times, memories, base_times, base_memories = [], [], [], []
    for _ in range(runs):
        milliseconds, kib, result = run(*lookup)
        times.append(milliseconds)
        memories.append(kib)
        milliseconds, kib, _ = run(*read)
        base_times.append(milliseconds)
        base_memories.append(kib)
    return (statistics.median(times), statistics.median(memories), statistics.median(base_times),
            statistics.median(base_memories), result)

rows = []
for count in (5000, 20000, 40000, 200000):
    case = os.path.join(data, "libraries-%d" % count)
    write("libraries", case, str(count))
    listed = os.path.join(case, "home/.local/share/Steam/steamapps/libraryfolders.vdf")
    figures = median_of(("lookup", os.path.join(case, "home"), "-"), ("read", listed))
    rows.append(("%s libraries listed" % format(count, ","), os.path.getsize(listed)) + figures)
for size, name in ((100000, "100 KB"), (300000, "300 KB"), (1 << 20, "1 MiB"), (10000000, "10 MB")):
    case = os.path.join(data, "registry-%d" % size)
    write("registry", case, str(size))
    registry = os.path.join(case, "prefix/system.reg")
    figures = median_of(("lookup", "-", os.path.join(case, "prefix")), ("read", registry))
    rows.append(("`system.reg` with a key line of %s" % name, os.path.getsize(registry)) + figures)

lines = [
    "The lookup (`FindLinuxGameFolders`) against reading the same file once",
    "(`ReadTextFile`), each in a process of its own, alternating, median of %d runs;" % runs,
    "peak memory is the process's whole resident set (`VmHWM`), the program's",
    "own 3 MiB or so included (%s, %d logical CPUs, shared with other work)." % (platform.machine(), os.cpu_count()),
    "The libraries, none of which exists, each list the game's app; the lookup",
    "looks in the first 100 and in the other two Steam folders, finds no game and",
    "names 104 places. The key line is of one-letter names, before the game's key",
    "in the 64-bit view alone, so that both views are opened; the game is found.",
    "",
    "| input | file | lookup | read once | lookup / read | peak memory: lookup | read once | lookup / read |",
    "|---|---|---|---|---|---|---|---|",
]
for name, size, time, memory, base_time, base_memory, result in rows:
    lines.append("| %s | %s bytes | %.1f ms | %.1f ms | %.1fx | %s KiB | %s KiB | %.1fx |"
                 % (name, format(size, ","), time, base_time, time / base_time, format(memory, ","),
                    format(base_memory, ","), memory / base_memory))
lines += [
    "",
    "Rerun with `bench/lookup.sh` (builds the Release build, writes the files in a",
    "temporary folder and rewrites this table).",
]

with open(readme) as f:
    text = f.read()
begin, end = "<!-- BEGIN lookup -->", "<!-- END lookup -->"
pattern = re.compile(re.escape(begin) + ".*?" + re.escape(end), re.S)
if not pattern.search(text):
    sys.exit(readme + " has no lookup markers")
text = pattern.sub(lambda _: begin + "\n" + "\n".join(lines) + "\n" + end, text, count=1)
with open(readme, "w") as f:
    f.write(text)
print("\n".join(lines))
PY
