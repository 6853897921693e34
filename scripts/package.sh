#!/usr/bin/env bash
# Builds the releases with CPack and checks them:
#   build/package-windows/kestrova-converter-VERSION-windows-x64.zip
#   build/package-linux/kestrova-converter_VERSION-1_amd64.deb
#   build/package-linux/kestrova-converter-VERSION-linux-x86_64.tar.gz
# Each holds what the targets' install() rules declare, the programs stripped;
# the Linux programs are built with the distribution's hardening flags
# (dpkg-buildflags). The checks ask for the release's files, and start every
# program in it: the ZIP's under Wine in a fresh prefix, the tar.gz's where it
# was unpacked, and the Debian package's twice, once installed with dpkg into
# an empty root (a system with nothing else on it) and once on this machine,
# where its dependencies are, removed again afterwards; the tar.gz also in a
# minimal Debian without Qt, made with mmdebstrap. A window program
# counts as started when its window comes and it ends by itself once asked to
# close; a command-line program when --version names the release's version.
# The Windows programs must carry their version and icon (the wizard its DPI
# awareness), the Linux trees pass the desktop entry's and AppStream's
# validators and have manual pages and the bash completion, and the Debian
# package passes lintian at its pedantic level with no error or warning (an
# info or pedantic tag only when doc/packaging.md explains it). Every package
# holds the player's guide made from doc/guide.txt, never the developers' README.
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
scripts/install-deps.sh --release

version=$(sed -n 's/^project(KestrovaConverter VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
start_wait=60

windows_build=$source_dir/build/package-windows
linux_build=$source_dir/build/package-linux
zip=$windows_build/kestrova-converter-$version-windows-x64.zip
debian_version=$version-1
deb=$linux_build/kestrova-converter_${debian_version}_amd64.deb
tgz=$linux_build/kestrova-converter-$version-linux-x86_64.tar.gz

windows_contents=("Kestrova Converter.exe" "kestrova-convert.exe" README.txt LICENSE.txt)
linux_contents=(bin/kestrova-converter bin/kestrova-convert share/applications/kestrova-converter.desktop
  share/metainfo/example.kestrova.converter.metainfo.xml
  share/man/man1/kestrova-converter.1.gz share/man/man1/kestrova-convert.1.gz
  share/bash-completion/completions/kestrova-convert
  share/doc/kestrova-converter/README share/doc/kestrova-converter/copyright)

passed=0
failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

work=$(mktemp -d)
display_file=$work/display
xvfb=
installed_here=
cleanup() {
  [[ -n $installed_here ]] && dpkg --purge kestrova-converter >/dev/null 2>&1
  WINEPREFIX="$windows_build/wineprefix-check" wineserver -k 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== building the releases, version $version"
build_release() {
  local build=$1
  shift
  rm -f "$build"/kestrova-converter[-_]*
  if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" && cmake --build "$build" &&
    (cd "$build" && cpack); } >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    fail "building in ${build#"$source_dir"/}"
  fi
}
build_release "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Every hardening feature of the distribution, bindnow among them; CMake reads
# no CPPFLAGS, so they go with the compilers' flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
build_release "$linux_build" "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $cppflags" \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
for package in "$zip" "$deb" "$tgz"; do
  if [[ -f $package ]]; then pass "built ${package#"$source_dir"/}"; else fail "not built: ${package#"$source_dir"/}"; fi
done

# The window programs run on an X display of the script's own.
source scripts/xvfb.sh
start_xvfb "$display_file"

# expect_contents NAME TREE FILES...: every file is in the unpacked tree.
expect_contents() {
  local name=$1 tree=$2 missing=()
  shift 2
  for file in "$@"; do
    [[ -f $tree/$file ]] || missing+=("$file")
  done
  if ((${#missing[@]} == 0)); then pass "$name holds $*"; else fail "$name lacks ${missing[*]}"; fi
}

# started_window NAME COMMAND...: the program's window comes, and the program
# ends by itself, with status 0, once asked to close it. A program that does
# neither is ended after twice the wait.
started_window() {
  local name=$1 status
  shift
  rm -f "$work/status"
  (
    code=0
    timeout -k 5 $((2 * start_wait)) "$@" >"$work/output" 2>&1 || code=$?
    echo "$code" >"$work/status"
  ) &
  local runner=$!
  if ! scripts/close-window.py Kestrova "$start_wait" >/dev/null 2>&1; then
    wait "$runner" || true
    fail "$name: no window came within $start_wait s"
    return
  fi
  wait "$runner" || true
  status=$(cat "$work/status")
  case $status in
  0) pass "$name starts, shows its window and ends when it is closed" ;;
  124 | 137) fail "$name: still running after its window was asked to close" ;;
  *) fail "$name ended with status $status: $(tail -n 5 "$work/output")" ;;
  esac
}

# started_command NAME COMMAND...: --version names the release's version.
started_command() {
  local name=$1 output
  shift
  if output=$(timeout "$start_wait" "$@" --version 2>&1) && [[ $output == *"$version"* ]]; then
    pass "$name --version: $output"
  else
    fail "$name --version did not name $version: $output"
  fi
}

# check_desktop_entry NAME TREE FILE: desktop-file-validate finds nothing to
# say, there is one main category and there are keywords.
check_desktop_entry() {
  local name=$1 tree=$2 file=$3 said categories main=0
  said=$(desktop-file-validate "$tree/$file" 2>&1) || true
  categories=$(sed -n 's/^Categories=//p' "$tree/$file")
  for category in ${categories//;/ }; do
    case $category in
    AudioVideo | Audio | Video | Development | Education | Game | Graphics | Network | Office | Science | Settings | System | Utility)
      main=$((main + 1)) ;;
    esac
  done
  if [[ -z $said ]] && ((main == 1)) && grep -q '^Keywords=.' "$tree/$file"; then
    pass "$name: ${file##*/} passes desktop-file-validate, one main category ($categories), keywords"
  else
    fail "$name: ${file##*/}: ${said:-ok} / $main main categories in \"$categories\" / keywords: $(grep -c '^Keywords=.' "$tree/$file")"
  fi
}

# check_metainfo NAME TREE FILE: appstreamcli validate passes as a software
# centre reads the file, every URL in it fetched, its launchable is a desktop
# entry of the tree and it names this release.
check_metainfo() {
  local name=$1 tree=$2 file=$3 said launchable
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$tree/$file")
  if said=$(appstreamcli validate "$tree/$file" 2>&1); then
    pass "$name: appstreamcli validate ${file##*/}: $(echo "$said" | paste -sd' ')"
  else
    fail "$name: appstreamcli validate ${file##*/}: $said"
  fi
  if [[ -n $launchable && -f $tree/share/applications/$launchable ]] &&
    grep -q "<release version=\"$version\"" "$tree/$file"; then
    pass "$name: ${file##*/} launches $launchable and names release $version"
  else
    fail "$name: ${file##*/} launches \"$launchable\" (there: $([[ -f $tree/share/applications/$launchable ]] && echo yes || echo no)), release $version named: $(grep -c "<release version=\"$version\"" "$tree/$file")"
  fi
}

# check_binary NAME FILE: stripped, and built with the hardening flags: a
# position-independent executable, its relocations read-only and bound at start.
check_binary() {
  local name=$1 file=$2 problems=() sections header segments dynamic
  sections=$(readelf -SW "$file")
  header=$(readelf -hW "$file")
  segments=$(readelf -lW "$file")
  dynamic=$(readelf -dW "$file")
  grep -qE '\.symtab|\.debug_' <<<"$sections" && problems+=("not stripped")
  grep -q 'Type: *DYN' <<<"$header" || problems+=("not position-independent")
  grep -q GNU_RELRO <<<"$segments" || problems+=("no RELRO")
  grep -q 'BIND_NOW' <<<"$dynamic" || problems+=("not bound now")
  if ((${#problems[@]} == 0)); then pass "$name: ${file##*/} stripped, PIE, RELRO, BIND_NOW"; else fail "$name: ${file##*/}: ${problems[*]}"; fi
}

# check_command_docs NAME TREE PROGRAM: its manual page reads without a warning
# from man; the converter's bash completion is sound bash.
check_command_docs() {
  local name=$1 tree=$2 program=$3 said
  if said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$tree/share/man/man1/$program.1.gz" 2>&1 >/dev/null) && [[ -z $said ]]; then
    pass "$name: the manual page of $program"
  else
    fail "$name: the manual page of $program: ${said:-missing}"
  fi
  local completion=$tree/share/bash-completion/completions/$program
  if [[ -f $completion ]]; then
    if bash -n "$completion"; then pass "$name: the bash completion of $program"; else fail "$name: the bash completion of $program is not sound bash"; fi
  fi
}

# check_linux_tree NAME TREE FILES...: the tree holds the release's files; of
# the package's FILES (relative to TREE), its desktop entries name its
# programs and icons and pass their validator, its metainfo passes
# AppStream's, its programs are stripped and hardened, have manual pages and
# start (those of a desktop entry as window programs).
check_linux_tree() {
  local name=$1 tree=$2 windowed=() programs=()
  shift 2
  expect_contents "$name" "$tree" "${linux_contents[@]}"
  check_guide "$name" linux "$tree/share/doc/kestrova-converter/README" "$tree/share/doc/kestrova-converter"
  for file in "$@"; do
    case $file in
    share/applications/*.desktop)
      local program icon
      program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$tree/$file")
      icon=$(sed -n 's/^Icon=//p' "$tree/$file")
      windowed+=("$program")
      if [[ -x $tree/bin/$program ]] && compgen -G "$tree/share/icons/hicolor/*/apps/$icon.png" >/dev/null; then
        pass "$name: ${file##*/} starts bin/$program, its icon $icon is there"
      else
        fail "$name: ${file##*/} names bin/$program and icon $icon, not both there"
      fi
      check_desktop_entry "$name" "$tree" "$file"
      ;;
    share/metainfo/*.xml) check_metainfo "$name" "$tree" "$file" ;;
    bin/*) [[ -x $tree/$file ]] && programs+=("${file#bin/}") ;;
    esac
  done
  for program in "${programs[@]}"; do
    check_binary "$name" "$tree/bin/$program"
    check_command_docs "$name" "$tree" "$program"
    if [[ " ${windowed[*]} " == *" $program "* ]]; then
      started_window "$name: $program" "$tree/bin/$program"
    else
      started_command "$name: $program" "$tree/bin/$program"
    fi
  done
}

# check_windows_program NAME FILE: stripped, with the icon group of six images
# and a version resource naming the product; the wizard's manifest declares
# its DPI awareness and the supported Windows versions, and names no
# common-controls version.
check_windows_program() {
  local name=$1 file=$2 problems=() strings sections symbols
  sections=$(x86_64-w64-mingw32-objdump -h "$file")
  symbols=$(x86_64-w64-mingw32-nm "$file" 2>&1 || true)
  grep -q ' \.debug' <<<"$sections" && problems+=("debug sections")
  [[ $symbols == *"no symbols"* ]] || problems+=("a symbol table")
  local images
  images=$(wrestool -x --type=14 --name=135 "$file" 2>/dev/null | icotool -l - 2>/dev/null | grep -c -- '--icon' || true)
  ((images == 6)) || problems+=("$images images in icon 135, not 6")
  strings=$(wrestool -x --raw --type=16 "$file" 2>/dev/null | strings -el -n 3 | paste -sd'|')
  [[ $strings == *"|ProductName|Kestrova Converter|"* ]] || problems+=("no product name in its version")
  [[ $strings == *"|FileVersion|"* ]] || problems+=("no file version")
  [[ $strings == *"|FileVersion|$version|"* && $strings == *"|CompanyName|The Kestrova Converter authors|"* &&
    $strings == *"|LegalCopyright|"*"The Kestrova Converter authors|"* ]] ||
    problems+=("its version is not $version with the company and the copyright: $strings")
  if [[ $file != *kestrova-convert.exe ]]; then
    local manifest
    manifest=$(wrestool -x --raw --type=24 "$file" 2>/dev/null)
    [[ $manifest == *">true</dpiAware>"* && $manifest == *">system</dpiAwareness>"* ]] || problems+=("no DPI awareness in its manifest")
    (($(grep -c '<supportedOS Id=' <<<"$manifest") == 5)) || problems+=("not 5 supported Windows versions in its manifest")
    [[ $manifest != *Common-Controls* ]] || problems+=("a common-controls version in its manifest")
  fi
  if ((${#problems[@]} == 0)); then
    pass "$name: stripped, icon 135 of 6 images, version ($strings)"
  else
    fail "$name: ${problems[*]}"
  fi
}

# check_lintian DEB: lintian at its pedantic level reports no error and no
# warning; an info, pedantic or experimental tag passes only when
# doc/packaging.md explains it. Overridden tags are shown, with their reasons in the package.
check_lintian() {
  local said tags unexplained=()
  said=$(lintian --pedantic --display-info --display-experimental --show-overrides "$1" 2>/dev/null) || true
  echo "$said" | sed 's/^/   lintian: /'
  tags=$(echo "$said" | sed -n 's/^\([EWIPX]\): [^:]*: \([^ ]*\).*/\1 \2/p' | sort -u)
  if grep -q '^[EW] ' <<<"$tags"; then
    fail "lintian --pedantic: $(grep -c '^[EW] ' <<<"$tags") errors and warnings"
    return
  fi
  while read -r severity tag; do
    [[ -n $tag ]] || continue
    grep -qF -- "$tag" doc/packaging.md || unexplained+=("$severity: $tag")
  done <<<"$tags"
  if ((${#unexplained[@]} == 0)); then
    pass "lintian --pedantic: no error, no warning$([[ -n $tags ]] && echo ", tags explained in doc/packaging.md: $(paste -sd' ' <<<"$tags")")"
  else
    fail "lintian --pedantic: tags that doc/packaging.md does not explain: ${unexplained[*]}"
  fi
}

# check_guide NAME SYSTEM FILE FOLDER: FILE is the player's guide for SYSTEM
# as made from doc/guide.txt, and FOLDER, the package's documents, holds no
# README.md of the developers.
check_guide() {
  local name=$1 system=$2 file=$3 tree=$4 expected=$work/guide-$2
  python3 scripts/make-guide.py "$system" "$version" doc/guide.txt "$expected"
  if [[ -f $file ]] && cmp -s "$expected" "$file"; then
    pass "$name holds the player's guide for $system (${file#"$tree"/})"
  else
    fail "$name: ${file#"$tree"/} is not the player's guide for $system"
  fi
  if [[ -n $(find "$tree" -name README.md) ]]; then fail "$name holds the developers' README.md"; fi
}

# The files of an unpacked tree, relative to it.
files_of() { (cd "$1" && find . ! -type d | sed 's|^\./||' | sort); }

# check_without_qt TGZ: the tar.gz as a user meets it on a system without Qt:
# a minimal Debian made with mmdebstrap, holding only the base that the tar.gz
# counts on (glibc, libstdc++, X11, GL, fontconfig and a font). Unpacked there,
# every library of its programs and of its platform plugin is found, the
# wizard shows its window on this script's Xvfb display (its socket mounted
# into the system) and the converter reads a save game.
check_without_qt() {
  local tgz=$1 minimal=$work/minimal-debian suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local base=libx11-6,libx11-xcb1,libgl1,libegl1,libopengl0,libfontconfig1,fonts-liberation2
  if ! mmdebstrap --variant=minbase --include="$base" "$suite" "$minimal" >"$work/mmdebstrap.log" 2>&1; then
    fail "mmdebstrap could not make a minimal Debian $suite: $(tail -n 5 "$work/mmdebstrap.log")"
    return
  fi
  local qt
  qt=$(chroot "$minimal" dpkg-query -W -f='${Package}\n' | grep -i qt || true)
  if [[ -z $qt ]] && ! compgen -G "$minimal/usr/lib/x86_64-linux-gnu/libQt*" >/dev/null; then
    pass "a minimal Debian $suite (mmdebstrap, minbase with $base), no Qt in it"
  else
    fail "the minimal Debian holds Qt: $qt"
  fi
  tar -xzf "$tgz" -C "$minimal/opt"
  local inside=/opt/kestrova-converter-$version-linux-x86_64 missing
  cp tests/data/Save325Kheros.ess "$minimal/opt/"
  missing=$(chroot "$minimal" sh -c "ldd $inside/bin/kestrova-converter $inside/bin/kestrova-convert \
    $inside/plugins/platforms/libqxcb.so $inside/lib/*.so*" 2>&1 | grep 'not found' | sort -u || true)
  if [[ -z $missing ]]; then pass "the tar.gz in a minimal Debian: every library found"; else fail "the tar.gz in a minimal Debian: $missing"; fi
  # Run in the system, with this machine's display socket and its own /proc and /dev.
  local run=$work/in-minimal-debian
  cat >"$run" <<EOF
#!/bin/sh
exec unshare --mount --fork sh -c 'mkdir -p "\$0/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "\$0/tmp/.X11-unix" &&
  mount -t proc proc "\$0/proc" && mount --bind /dev "\$0/dev" && exec chroot "\$0" "\$@"' "$minimal" \
  env -i DISPLAY="$DISPLAY" HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 "\$@"
EOF
  chmod +x "$run"
  started_window "the tar.gz in a minimal Debian: kestrova-converter" "$run" "$inside/bin/kestrova-converter"
  started_command "the tar.gz in a minimal Debian: kestrova-convert" "$run" "$inside/bin/kestrova-convert"
  local info
  if info=$("$run" "$inside/bin/kestrova-convert" --info /opt/Save325Kheros.ess 2>&1) &&
    [[ $info == *"Player:     Kheros, level 16"* ]]; then
    pass "the tar.gz in a minimal Debian: kestrova-convert --info reads a save game"
  else
    fail "the tar.gz in a minimal Debian: kestrova-convert --info: $info"
  fi
}

echo "== Windows ZIP"
if [[ -f $zip ]]; then
  mkdir "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$zip")
  unpacked=$work/zip/kestrova-converter-$version-windows-x64
  expect_contents "the ZIP" "$unpacked" "${windows_contents[@]}"
  prefix=$windows_build/wineprefix-check
  rm -rf "$prefix" "$prefix.lock"
  check_guide "the ZIP" windows "$unpacked/README.txt" "$unpacked"
  for program in "$unpacked"/*.exe; do
    [[ -f $program ]] || continue
    name="the ZIP: ${program##*/}"
    check_windows_program "$name" "$program"
    # Subsystem 2 is a window program, 3 a console one.
    subsystem=$(x86_64-w64-mingw32-objdump -p "$program" | awk '$1 == "Subsystem" { print $2 }')
    if [[ $subsystem == 00000002 ]]; then
      started_window "$name" scripts/wine-run.sh "$prefix" "$program"
    else
      started_command "$name" scripts/wine-run.sh "$prefix" "$program"
    fi
  done
fi

echo "== Linux tar.gz"
if [[ -f $tgz ]]; then
  mkdir "$work/tgz"
  tar -xzf "$tgz" -C "$work/tgz"
  tree=$work/tgz/kestrova-converter-$version-linux-x86_64
  mapfile -t files < <(files_of "$tree")
  check_linux_tree "the tar.gz" "$tree" "${files[@]}"
  size=$(stat -c %s "$tgz")
  echo "   the tar.gz: $((size / 1024)) KiB ($(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }') MiB)"
  echo "== Linux tar.gz in a minimal Debian without Qt"
  check_without_qt "$tgz"
fi

echo "== Debian package"
if [[ -f $deb ]]; then
  fields=$(dpkg-deb --show --showformat='${Package} ${Version} ${Architecture} ${Section}' "$deb")
  if [[ $fields == "kestrova-converter $debian_version amd64 utils" ]]; then pass "the .deb is $fields"; else fail "the .deb is $fields"; fi
  echo "   depends on: $(dpkg-deb --show --showformat='${Depends}' "$deb")"
  check_lintian "$deb"
  if [[ $(dpkg-deb --contents "$deb") == *" ./usr/share/doc/kestrova-converter/changelog.Debian.gz"* ]]; then
    pass "the .deb holds its changelog.Debian.gz"
  else
    fail "the .deb holds no usr/share/doc/kestrova-converter/changelog.Debian.gz"
  fi

  # A system with nothing installed: an empty root with dpkg's database. Its
  # dependencies are not there, so dpkg is told to go on without them; the
  # programs then run with this machine's libraries.
  clean=$work/clean-root
  mkdir -p "$clean/var/lib/dpkg/info" "$clean/var/lib/dpkg/updates" "$clean/var/lib/dpkg/triggers"
  : >"$clean/var/lib/dpkg/status"
  : >"$clean/var/lib/dpkg/available"
  if dpkg --root="$clean" --log=/dev/null --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 &&
    [[ $(dpkg --root="$clean" -s kestrova-converter 2>/dev/null) == *"Status: install ok installed"* ]]; then
    pass "dpkg -i into an empty root"
    mapfile -t files < <(files_of "$clean/usr")
    check_linux_tree "the .deb in an empty root" "$clean/usr" "${files[@]}"
    dpkg --root="$clean" --log=/dev/null --purge kestrova-converter >/dev/null 2>&1
    left=$(find "$clean" -path "$clean/var/lib/dpkg" -prune -o ! -type d -print)
    if [[ -z $left ]]; then pass "dpkg --purge leaves the empty root empty"; else fail "left after --purge: $left"; fi
  else
    fail "dpkg -i into an empty root: $(cat "$work/dpkg.log")"
  fi

  # This machine, with the dependencies, as a user would install it.
  if [[ $(dpkg-query -W -f='${Status}' kestrova-converter 2>/dev/null) == *"ok installed"* ]]; then
    echo "   kestrova-converter is installed on this machine already: not installed again"
  elif (($(id -u) != 0)); then
    echo "   not root: the package is not installed on this machine"
  elif dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
    installed_here=1
    pass "dpkg -i on this machine, its dependencies met"
    mapfile -t files < <(dpkg -L kestrova-converter | sed -n 's|^/usr/||p')
    check_linux_tree "the .deb on this machine" /usr "${files[@]}"
    dpkg --purge kestrova-converter >/dev/null 2>&1 && installed_here=
  else
    fail "dpkg -i on this machine: $(cat "$work/dpkg.log")"
    dpkg --purge kestrova-converter >/dev/null 2>&1 || true
  fi
fi

echo "package checks: $passed passed, $failed failed"
((failed == 0))
