#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz, writes their seed corpora from the
# test fixtures and runs every target for SECONDS seconds (default 5).
# Usage: scripts/fuzz.sh [SECONDS]
# Prints the executions of each target; fails when any target finds a crash, a
# leak, a sanitizer report or a failed check, and keeps the input that did it
# in build/fuzz/crashes/<target>/. The corpora grow in build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }

scripts/install-deps.sh
build=build/fuzz
targets=(fuzz_face_file fuzz_race_lookup fuzz_save_check fuzz_face_patch)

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

failed=()
summary="$build/last-run.txt"
echo "target seconds executions" >"$summary"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  log="$build/$target.log"
  mkdir -p "$corpus" "$crashes"
  status=0
  TMPDIR="$scratch" "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$build/seeds/$target" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-18s %8s executions in %s s\n' "$target" "${runs:-?}" "$seconds"
  echo "$target $seconds ${runs:-?}" >>"$summary"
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
