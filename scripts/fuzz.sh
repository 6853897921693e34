#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz, writes their seed corpora from the
# test fixtures and runs every target, one after the other.
# Usage: scripts/fuzz.sh [SECONDS]         each target for SECONDS s on one core (default 5)
#        scripts/fuzz.sh --long RUNS [CORES]
#                                          each target until it has run RUNS inputs, in
#                                          libFuzzer's fork mode on CORES processes (default 4)
# KESTROVA_FUZZ_TARGETS names the targets to run, separated by blanks (default: all).
# Prints, per target, the executions, the time taken and the size of its corpus;
# fails when any target finds a crash, a leak, a sanitizer report, a failed
# check, a timeout or an out-of-memory, and keeps the input that did it in
# build/fuzz/crashes/<target>/. The corpora grow in build/fuzz/corpus/; the
# figures of the last run are in build/fuzz/last-run.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 [SECONDS] | $0 --long RUNS [CORES]" >&2; exit 2; }
number='^[1-9][0-9]*$'
if [[ "${1:-}" == --long ]]; then
  (($# >= 2 && $# <= 3)) || usage
  runs=$2
  cores=${3:-4}
  [[ "$runs" =~ $number && "$cores" =~ $number ]] || usage
  mode=(-fork="$cores" -runs="$runs" -ignore_timeouts=0 -ignore_ooms=0)
else
  (($# <= 1)) || usage
  seconds=${1:-5}
  [[ "$seconds" =~ $number ]] || usage
  cores=1
  mode=(-max_total_time="$seconds")
fi

scripts/install-deps.sh
build=build/fuzz
all_targets=(fuzz_face_file fuzz_race_lookup fuzz_save_check fuzz_face_patch fuzz_plugin_reader fuzz_save_reader fuzz_game_lookup fuzz_race_identity fuzz_conversion_plan)
read -r -a targets <<<"${KESTROVA_FUZZ_TARGETS:-${all_targets[*]}}"
for target in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $target "* ]] || { echo "no fuzz target $target" >&2; exit 2; }
done
# Inputs reach well past the search's and the copy's 32 KiB chunks; with no
# length control libFuzzer mutates at every length from the start, and the
# seeds that cross a chunk stay in play though they add no coverage of their own.
# Inputs that hold the player's name thousands of times take a hundred times
# longer than others; their share of the runs is scaled down by their time.
max_len=70000
chunk=32768
# The save reader's and the patch's inputs reach past 64 KiB in one part (a
# screenshot, a player's record) with the rest of a save game around it.
save_max_len=140000

CC=clang CXX=clang++ cmake -S . -B "$build" -DKESTROVA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)" >/dev/null

rm -rf "$build/seeds"
"$build/fuzz/make_seeds" "$build/seeds"

# The files each input becomes live in memory when possible: the backup is
# flushed to disk on every input.
scratch_base=/dev/shm
[[ -d "$scratch_base" && -w "$scratch_base" ]] || scratch_base="$PWD/$build"
scratch=$(mktemp -d "$scratch_base/kestrova-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Inputs in a corpus folder, the largest one's size, and how many exceed one chunk.
corpus_sizes() {
  find "$1" -type f -printf '%s\n' | awk -v chunk="$chunk" \
    '{ n++; if ($1 > max) max = $1; if ($1 > chunk) over++ } END { print n + 0, max + 0, over + 0 }'
}

failed=()
summary="$build/last-run.txt"
echo "target cores seconds executions corpus_inputs largest_input inputs_over_32KiB" >"$summary"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  log="$build/$target.log"
  mkdir -p "$corpus" "$crashes"
  status=0
  length=$max_len
  [[ "$target" == fuzz_save_reader || "$target" == fuzz_face_patch || "$target" == fuzz_conversion_plan ]] &&
    length=$save_max_len
  started=$(date +%s)
  TMPDIR="$scratch" "$build/fuzz/$target" "${mode[@]}" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$length" -len_control=0 -keep_seed=1 -entropic_scale_per_exec_time=1 \
    -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "$build/seeds/$target" >"$log" 2>&1 || status=$?
  elapsed=$(($(date +%s) - started))
  # One process prints its total at the end; fork mode prints running totals.
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [[ -n "$executions" ]] || executions=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -n 1)
  read -r inputs largest over < <(corpus_sizes "$corpus")
  printf '%-18s %10s executions in %5s s on %s core(s); corpus %s inputs, largest %s bytes, %s over 32 KiB\n' \
    "$target" "${executions:-?}" "$elapsed" "$cores" "$inputs" "$largest" "$over"
  echo "$target $cores $elapsed ${executions:-?} $inputs $largest $over" >>"$summary"
  if ((status != 0)); then
    failed+=("$target")
    echo "  FAILED (exit $status); log: $log" >&2
    grep -E 'check failed|ERROR:|SUMMARY:|Test unit written' "$log" | head -n 10 >&2 || true
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found crashes in: ${failed[*]}; inputs kept in $build/crashes/" >&2
  exit 1
fi
echo "fuzzing: no crashes"
