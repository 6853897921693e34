#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks. Does nothing when everything is there.
# Usage: scripts/install-deps.sh [--release]   (--release: also what
# scripts/package.sh checks the releases with)
set -euo pipefail

packages=(
  cmake make g++ libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb imagemagick
  # The Linux program's widgets and Qt Test, and the free font its pages are measured in.
  qt6-base-dev fonts-liberation2
  clang libclang-rt-14-dev python3 python3-xlib dpkg-dev
  # zlib for the plugins' compressed records, native and for the Windows build.
  zlib1g-dev libz-mingw-w64-dev
  # The converter's bash completion is tried in bash-completion's own functions.
  bash-completion
)
if [[ ${1:-} == --release ]]; then
  # Debian's package checker, AppStream's and the desktop entry's validators,
  # a reader of the Windows programs' resources, the run paths of the Qt that
  # the tar.gz carries, and a minimal Debian system to start it in.
  packages+=(lintian appstream desktop-file-utils icoutils patchelf mmdebstrap)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
