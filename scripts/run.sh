#!/usr/bin/env bash
# Builds both programs, the wizard and the converter kestrova-convert, and
# starts the wizard: the native Linux one (kestrova-converter, in Qt widgets)
# from the native build, or with --windows the Windows program under Wine, in
# a Wine prefix of its own in build/. Without an X display it starts the
# wizard on an Xvfb display of its own and says how to look at it. Afterwards
# `cmake --install` of the build installs both.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=native
case "${1:-}" in
  "") ;;
  --windows) mode=windows ;;
  *) echo "usage: scripts/run.sh [--windows]" >&2; exit 2 ;;
esac

scripts/install-deps.sh

if [[ $mode == native ]]; then
  build=build/native
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j"$(nproc)" --target kestrova_converter kestrova-convert
  program=("$build/wizard/kestrova-converter")
else
  build=build/windows
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" --target kestrova_converter kestrova-convert
  prefix="$PWD/build/wineprefix-run"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  program=(scripts/wine-run.sh "$prefix" "$build/wizard/Kestrova Converter.exe")
fi

if [[ -n "${DISPLAY:-}" ]]; then
  exec "${program[@]}"
fi

echo "No X display (DISPLAY is not set): starting the wizard on an Xvfb display of its own."
display_file=$(mktemp)
xvfb=
cleanup() {
  [[ $mode == windows ]] && { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
source scripts/xvfb.sh
start_xvfb "$display_file"

cat <<MESSAGE
The wizard runs on display $DISPLAY. To look at it, from another terminal:
  DISPLAY=$DISPLAY import -window root shot.png   # a screenshot (ImageMagick)
  x11vnc -display $DISPLAY                       # a live view for a VNC viewer, if x11vnc is installed
This script ends when the wizard closes; Ctrl+C ends both.
MESSAGE
if [[ $mode == native ]]; then
  # Xvfb has no window manager: the wizard shows without a title bar.
  "${program[@]}"
else
  # Xvfb has no window manager to draw title bars: Wine draws them in a desktop window of its own.
  scripts/wine-run.sh "$prefix" explorer /desktop=Kestrova,1024x768 "${program[@]:2}"
fi
