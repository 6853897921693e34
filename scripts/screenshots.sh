#!/usr/bin/env bash
# Takes a screenshot of each of the wizard's six pages, walking the real
# program through a conversion of the sample files under Xvfb and Wine, with
# the display at 96 DPI into doc/screenshots/page-<template>-<page>.png and at
# 144 DPI (Wine's LogPixels, as a display scaled to 150 %) into
# doc/screenshots/144dpi/.
# Builds the Windows build (and the native sample tool) when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KESTROVA_WINDOWS_BUILD:-build/windows}
out=doc/screenshots

scripts/install-deps.sh
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kestrova_converter kestrova_screenshot_tour >/dev/null

prefix="$root/$build/wineprefix-screenshots"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The samples and the handshake with the tour live in the prefix's drive C:,
# so that the paths on the pictures are short.
samples="$prefix/drive_c/Samples"
handshake="$prefix/drive_c/Shots"
scripts/wine-run.sh "$prefix" cmd /c exit >/dev/null 2>&1

# No window manager on the display: Wine draws the title bars itself, with
# the caption buttons from its Marlett font (among the prefix's fonts).
scripts/wine-run.sh "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
WINEPREFIX="$prefix" wineserver -w

display_file=$(mktemp)
shots=$(mktemp -u)
mkfifo "$shots"
xvfb=
tour=
cleanup() {
  [[ -n $tour ]] && kill "$tour" 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file" "$shots"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
source scripts/xvfb.sh
start_xvfb "$display_file"

# tour DPI FOLDER: the six pictures with the display at DPI, into FOLDER.
tour() {
  local dpi=$1 folder=$2 taken=0 status=0
  mkdir -p "$folder"
  rm -rf "$samples" "$handshake"
  mkdir -p "$handshake"
  scripts/make-samples.sh "$samples" >/dev/null
  scripts/wine-run.sh "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
  scripts/wine-run.sh "$prefix" "$build/tests/e2e/kestrova_screenshot_tour.exe" 'C:\Samples' 'C:\Shots' >"$shots" &
  tour=$!
  while read -r word name left top width height; do
    [[ $word == SHOT ]] || continue
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$folder/$name.png"
    echo "$folder/$name.png"
    touch "$handshake/$name.done"
    taken=$((taken + 1))
  done <"$shots"
  wait "$tour" || status=$?
  tour=
  if ((status != 0 || taken != 6)); then
    echo "The tour at $dpi DPI stopped after $taken of 6 pages." >&2
    exit 1
  fi
}
tour 96 "$out"
tour 144 "$out/144dpi"
