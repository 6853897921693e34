#!/usr/bin/env bash
# Writes sample files into samples/out/ (a face file with a texture, a plugin
# with the custom race "Kestrova Highlander", a save game), for walking through
# a whole conversion without the game. Builds the native build's tool if needed.
# Usage: scripts/make-samples.sh [FOLDER]   (default samples/out)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KESTROVA_NATIVE_BUILD:-build/native}
out=${1:-samples/out}

scripts/install-deps.sh
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target make-samples >/dev/null
"$build/tools/make-samples" "$out"
