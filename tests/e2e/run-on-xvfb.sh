#!/bin/sh
# Runs a Windows test program under Wine on an X display of its own.
# Usage: run-on-xvfb.sh PREFIX PROGRAM [ARGS...]
#
# Xvfb picks a free display itself (-displayfd), so runs in parallel never
# share or race for one; the prefix's processes end before the display goes.
set -e
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
display_file=$(mktemp)

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

tries=0
until [ -s "$display_file" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$display_file")"
export DISPLAY

wine_run="$here/../../scripts/wine-run.sh"
# There is no window manager on the display: Wine draws the windows' frames
# itself, and does not wait two seconds for one to withdraw each closed window.
if ! grep -qs '"Managed"="N"' "$prefix/user.reg"; then
  "$wine_run" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  WINEPREFIX="$prefix" wineserver -w
fi

status=0
"$wine_run" "$@" || status=$?
WINEPREFIX="$prefix" wineserver -w
exit "$status"
