#!/usr/bin/env bash
# The shipped folder on a clean system. A minimal Debian root with only a desktop's baseline
# libraries (scripts/clean-root.sh) is entered with bubblewrap by an ordinary user; the folder
# lies read-only beside the documentation, as on a DVD, and on the other media readers have
# (no execute bits, ISO 9660 images with and without Rock Ridge, a path with spaces and
# non-ASCII characters, a file system mounted without execution); the display is an Xvfb server
# outside the root, and stand-ins on the root's PATH record what the host hands to the desktop
# (xdg-open) and what dochost and the start script show in a window (zenity).
#   test-package.sh [FOLDER] [SUITE]
#     FOLDER  default dist/dochost-linux-x86_64, made by package.sh
#     SUITE   the Debian release of the root: bookworm (default) or bullseye
set -euo pipefail
shopt -s extglob
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
bash scripts/deps.sh --package
package=$(realpath "${1:-dist/dochost-linux-x86_64}")
suite=${2:-bookworm}
[ -x "$package/dochost" ] || { echo "No package in $package: run scripts/package.sh" >&2; exit 1; }
root=$(bash scripts/clean-root.sh "$suite")
reader=1000
clean_root_work dochost-package-test
[ -n "${KEEP_WORK:-}" ] && trap - EXIT
echo "# clean root: Debian $suite"

passed=0
failed=0
pass() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "not ok - $1"; failed=$((failed + 1)); }
check() { # NAME COMMAND...
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
# --- The display, outside the root.
start_xvfb 1280x1024x24

# --- The media: the folder's two entries beside the documentation. The package's files are
# linked, not copied; the reader cannot change them either way.
medium() { # NAME START-PAGE-FOLDER
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r examples/sample-docs/. "$dir/"
  [ -n "$2" ] && cp -r "$2"/. "$dir/"
  cp -al "$package/dochost" "$package/dochost-runtime" "$package/autorun.sh" "$dir/"
  echo "$dir"
}
sample=$(medium sample "")
probe=$(medium probe tests/package/probe)
writable=$(medium writable tests/package/probe)
chown "$reader:$reader" "$writable"

# The desktop's dialog tool: records the message dochost or the start script shows.
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>/run/probe/dialog.txt\n' >"$work/bin/zenity"
chmod 755 "$work/bin/zenity"

# Where the medium appears in the root, and how it is started (start_host); a test may
# change both.
mount_point=/media/docs
start_command=()
# Whether the engine's sandbox can work in the root: it needs a user namespace of its own.
if in_root_as "$reader" ro-bind "$probe" unshare --user --map-root-user true 2>/dev/null; then
  as_uid=$reader
  echo "# the engine's sandbox is on: the reader (uid $reader) may make user namespaces here"
else
  as_uid=0
  echo "# the engine's sandbox is off: this kernel lets an ordinary user make no user" \
    "namespace in the root, so the host runs as root in a namespace of its own"
fi

# Starts the host from a medium; its output goes to $work/out/host.log. By default as a
# desktop starts a program, by its path; the array start_command may hold another command
# (the start script), in which MOUNT stands for the medium's folder in the root.
start_host() { # MODE MEDIUM ARGUMENTS...
  local mode=$1 medium=$2
  shift 2
  : >"$work/out/opened.txt"
  : >"$work/out/dialog.txt"
  chown "$reader:$reader" "$work/out/opened.txt" "$work/out/dialog.txt"
  local start=("$mount_point/dochost") word
  if ((${#start_command[@]})); then
    start=()
    for word in "${start_command[@]}"; do start+=("${word//MOUNT/$mount_point}"); done
  fi
  in_root_as "$as_uid" "$mode" "$medium" "${start[@]}" "$@" >"$work/out/host.log" 2>&1 &
  host=$!
}
# The dochost process (also where the loader was started with it) and the engine's helpers.
host_pid() { processes_running "$host" /dochost | tail -1; }
helper_pids() { processes_running "$host" /QtWebEngineProcess; }
stop_host() {
  [ -n "$host" ] || return 0
  local pid
  pid=$(host_pid)
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null
  reap "$host" 20
  host=
}
# Whether the opener stand-in was handed exactly this ("TIME TARGET" lines; a target may hold a
# newline, or bytes that are not UTF-8).
opened() {
  local all
  all=$'\n'$(<"$work/out/opened.txt")$'\n'
  [[ $all == *$'\n'+([0-9])" $1"$'\n'* ]]
}
home_empty() {
  local left
  left=$(find "$work/home" -mindepth 1)
  [ -z "$left" ] || { echo "# left in HOME: $left"; rm -rf "${work:?}/home/"{*,.[!.]*}; }
  [ -z "$left" ]
}
# A screenshot of the display with more than a handful of colours: text was drawn.
painted() {
  import -window root "$work/out/$1.png" &&
    (($(convert "$work/out/$1.png" -format %k info:) > 20))
}
# The dochost window (by its process), shown on the display.
host_window() {
  local pid
  pid=$(host_pid) && [ -n "$pid" ] && xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1
}
# Starts the start script on MEDIUM and checks that it gives up with PATTERN in its words.
script_refuses() { # NAME MEDIUM PATTERN
  start_command=(sh MOUNT/autorun.sh)
  start_host ro-bind "$2"
  start_command=()
  if wait_for "! kill -0 $host" 30 && grep -q "$3" "$work/out/host.log"; then
    pass "$1"
  else
    fail "$1"
    sed 's/^/#   /' "$work/out/host.log"
  fi
}
confirm_box() { # presses Enter in the host's message box
  local window
  window=$(host_window) && xdotool windowfocus --sync "$window" key Return
}

# What starts where, for the package report: "MEDIUM|yes or no|COMMAND" per line, "*" for
# every medium.
starts=dist/starts-$suite.txt
: >"$starts"

# --- A system too old for the folder (the loader finds versions of the C library or the C++
# runtime missing for the program): dochost (the launcher), double-clicked or through the start
# script, says so, in words and in a window. Nothing else can run.
# The loader stops at the first library the system lacks (Debian 11 has no libwebp.so.7)
# before it checks versions: the C library's own version is compared as well.
listing=$(in_root_as "$reader" ro-bind "$probe" /lib64/ld-linux-x86-64.so.2 --list \
  /media/docs/dochost-runtime/dochost 2>&1 | { grep -v 'weak version' || true; }) || true
root_glibc=$(in_root_as "$reader" ro-bind "$probe" getconf GNU_LIBC_VERSION | cut -d' ' -f2)
glibc_needed=$(elf_files "$package/dochost-runtime" | xargs -d '\n' objdump -T 2>/dev/null |
  grep -oE '\(GLIBC_[0-9.]+\)' | tr -d '()' | sed 's/^GLIBC_//' | sort -uV | tail -1)
if grep -q "version .* not found" <<<"$listing" ||
  [ "$(printf '%s\n' "$root_glibc" "$glibc_needed" | sort -V | head -1)" != "$glibc_needed" ]; then
  echo "# the folder needs more than this system has (glibc $glibc_needed, the system has" \
    "$root_glibc):" "$(grep -o "version \`[^']*' not found" <<<"$listing" | sort -u | tr '\n' ' ')"
  start_host ro-bind "$probe"
  wait_for "! kill -0 $host" 30 || true
  check "too old: double-clicked, dochost says the system is too old" \
    grep -q 'older than it needs' "$work/out/host.log"
  check "too old: double-clicked, dochost names the versions it lacks" \
    grep -q 'GLIBC_2.34' "$work/out/host.log"
  check "too old: double-clicked, the message is shown in a window" \
    grep -q 'older than it needs' "$work/out/dialog.txt"
  stop_host
  script_refuses "too old: the start script says the system is too old" "$probe" \
    'older than it needs'
  check "too old: the message is shown in a window" \
    grep -q 'older than it needs' "$work/out/dialog.txt"
  stop_host
  echo "*|no (dochost says the system is too old, in a window too)|<folder>/dochost or sh <folder>/autorun.sh" >>"$starts"
  echo "package: $passed passed, $failed failed"
  exit $((failed > 0))
fi

# --- What the folder needs of the system: nothing beyond the root's baseline.
check "every ELF file needs only bundled or system libraries" \
  bash -c "bash scripts/check-package.sh '$package' >/dev/null"
if missing_in_root=$(bash scripts/check-package.sh "$package" "$root"); then
  pass "the clean root has every library the folder leaves to the system"
else
  fail "the clean root has every library the folder leaves to the system"
  echo "$missing_in_root" | sed 's/^/#   /'
fi

# --- The sample documentation from a read-only medium, in German.
start_host ro-bind "$sample"
if wait_for "xdotool search --onlyvisible --name 'Wetterstation Modell 7' >/dev/null" 60; then
  pass "the sample's start page shows its German pages under LANG=de_DE.UTF-8"
else
  fail "the sample's start page shows its German pages under LANG=de_DE.UTF-8"
  sed 's/^/#   /' "$work/out/host.log"
fi
sleep 1
check "the sample's start page is painted" painted sample
stop_host
check "HOME stays empty (sample)" home_empty

# --- The probe start page (tests/package/probe) beside the sample's files, read-only.
start_host ro-bind "$probe" -log
if wait_for "opened http://done" 60; then :; else sed 's/^/#   /' "$work/out/host.log"; fi
check "the start page signals its paint" opened http://painted
check "getlanguage:// answers DEWW under LANG=de_DE.UTF-8" opened http://language-DEWW
check "openfolder://files/datasheet.pdf reaches the desktop's opener" \
  opened /media/docs/files/datasheet.pdf
# With the sandbox on, the engine's helpers (the zygote and the renderers it forks) run in a
# user namespace of their own.
sandboxed_renderers() {
  local host_ns helper
  host_ns=$(readlink "/proc/$(host_pid)/ns/user") || return 1
  for helper in $(helper_pids); do
    [ "$(readlink "/proc/$helper/ns/user")" != "$host_ns" ] && return 0
  done
  return 1
}
if [ "$as_uid" = 0 ]; then
  check "the engine runs without its sandbox, as announced" \
    grep -q 'Sandboxing disabled' "$work/out/host.log"
else
  check "the engine's renderers run in its sandbox" sandboxed_renderers
fi
# Closed as the reader closes it: a quit signal would end the host without its boxes.
close_window "$(host_window)"
check "-log on a read-only medium reports the error" \
  wait_for "grep -q 'The log file could not be written' '$work/out/host.log'" 20
check "-log on a read-only medium writes nothing there" test ! -e "$probe/log.txt"
check "the error is shown in a window" wait_for "host_window >/dev/null" 10
confirm_box || true
stop_host
check "HOME stays empty (read-only medium)" home_empty

# --- The same from a writable folder: log.txt is written.
start_host bind "$writable" -log
wait_for "opened http://done" 60 || sed 's/^/#   /' "$work/out/host.log"
close_window "$(host_window)" || true
check "-log on a writable folder writes log.txt" wait_for "test -s '$writable/log.txt'" 20
check "log.txt holds the language lines" grep -q "Found DEWW in language utility." \
  "$writable/log.txt"
check "\"Log file written!\" is shown" wait_for "host_window >/dev/null" 10
check "the box closes with Enter, and the host ends" \
  eval 'confirm_box && wait_for "! kill -0 $host" 10'
stop_host
check "HOME stays empty (writable folder)" home_empty

# --- The media readers have. Each start shows the probe page painted and hands a file to the
# opener stand-in; the reader starts it as works on that medium: by the program itself where
# the medium keeps execute bits, else with `sh autorun.sh`.
by_script=(sh MOUNT/autorun.sh)
medium_starts() { # NAME MODE FOLDER [MOUNT-POINT]
  local name=$1 mode=$2 folder=$3
  mount_point=${4:-/media/docs}
  local how=${start_command[*]:-MOUNT/dochost} result=yes
  start_host "$mode" "$folder"
  if ! wait_for "opened http://done" 90; then
    result=no
    sed 's/^/#   /' "$work/out/host.log"
  fi
  check "$name: the start page is painted" opened http://painted
  check "$name: openfolder:// reaches the desktop's opener" \
    opened "$mount_point/files/datasheet.pdf"
  check "$name: the window shows the page" painted "medium-${name//[^a-z]/-}"
  if [ "$as_uid" != 0 ]; then
    check "$name: the engine's renderers run in its sandbox" sandboxed_renderers
  fi
  stop_host
  check "$name: HOME stays empty" home_empty
  echo "$name|$result|${how//MOUNT/<folder>}" >>"$starts"
  mount_point=/media/docs
  start_command=()
}

# Every execute bit cleared, as a FAT stick mounted with showexec and a DVD without Rock Ridge
# give it. The program cannot be executed; the start script starts it through the loader.
bare=$work/no-execute-bits
cp -r "$probe" "$bare"
find "$bare" -type f -exec chmod 0444 {} +
start_host ro-bind "$bare"
check "no execute bits: dochost itself cannot be executed there" \
  wait_for "grep -q 'Permission denied' '$work/out/host.log'" 20
stop_host
start_command=("${by_script[@]}")
medium_starts "no execute bits (FAT stick, showexec)" ro-bind "$bare"

# A path with spaces and non-ASCII characters, on a medium without execute bits.
start_command=("${by_script[@]}")
medium_starts "path with spaces and non-ASCII characters" ro-bind "$bare" \
  "/media/reader/Handbuch für Geräte – Ausgabe 2"

# The read-only folder of the tests above, started as a desktop starts a program.
medium_starts "read-only share" ro-bind "$probe"

# Folder names the system writes in ways of its own: a newline, and the four characters \012,
# which the system's list of mappings writes for a newline.
medium_starts "folder name with a newline" ro-bind "$probe" $'/media/reader/Band\n2'
medium_starts "folder name with a literal \\012" ro-bind "$probe" '/media/reader/Band\0122'

# A folder whose name is not UTF-8 (a Latin-1 name, as an older medium or archive gives it):
# Qt finds its plugins only under names that are text, so dochost, started directly or by the
# start script, says why it cannot start, in a window too.
latin1=$'/media/reader/Handbuch f\xfcr Ger\xe4te'
for how in directly script; do
  mount_point=$latin1
  medium=$probe
  if [ "$how" = script ]; then
    start_command=("${by_script[@]}")
    medium=$bare
  fi
  start_host ro-bind "$medium"
  start_command=()
  if wait_for "! kill -0 $host" 30 && grep -q 'is not UTF-8 text' "$work/out/host.log"; then
    pass "folder name in Latin-1, started $how: dochost says why it cannot start"
  else
    fail "folder name in Latin-1, started $how: dochost says why it cannot start"
    sed 's/^/#   /' "$work/out/host.log"
  fi
  check "folder name in Latin-1, started $how: the message is shown in a window" \
    grep -q 'is not UTF-8 text' "$work/out/dialog.txt"
  stop_host
done
echo "folder name in Latin-1|no (says why)|<folder>/dochost or sh <folder>/autorun.sh" >>"$starts"
mount_point=/media/docs

# The runtime folder a link to a copy that several documentation folders share: the
# documentation folder is the one the reader's dochost lies in, not the copy's.
linked=$work/linked-runtime
mkdir -p "$linked/docs" "$linked/shared"
cp -al "$probe"/. "$linked/docs/"
mv "$linked/docs/dochost-runtime" "$linked/shared/dochost-runtime"
ln -s ../shared/dochost-runtime "$linked/docs/dochost-runtime"
mount_point=/media/share
start_command=(MOUNT/docs/dochost)
start_host ro-bind "$linked"
wait_for "opened http://done" 90 || sed 's/^/#   /' "$work/out/host.log"
check "runtime folder linked to a shared copy: the start page is painted" opened http://painted
check "runtime folder linked to a shared copy: the documentation folder is the launcher's" \
  opened /media/share/docs/files/datasheet.pdf
stop_host
check "runtime folder linked to a shared copy: HOME stays empty" home_empty
echo "runtime folder linked to a shared copy|$(opened http://painted && echo yes || echo no)|<folder>/dochost" >>"$starts"
mount_point=/media/docs
start_command=()

# ISO 9660 images with Rock Ridge (modes kept) and without (Joliet names only). Loop-mounted
# where the kernel allows; otherwise extracted, with the modes a desktop's mount gives an image
# without Rock Ridge (files 0400, folders 0500, owned by the reader), and the test says so.
iso_medium() { # NAME ROCK-RIDGE(on|off)
  local image=$work/$1.iso folder=$work/$1
  xorriso -report_about SORRY -rockridge "$2" -joliet on -outdev "$image" -map "$probe" / \
    -commit >/dev/null 2>&1
  mkdir -p "$folder"
  if mount -o loop,ro,uid=$reader,gid=$reader,mode=0400,dmode=0500 "$image" "$folder" \
    2>/dev/null; then
    echo "# $1: the image is loop-mounted" >&2
  else
    echo "# $1: this kernel mounts no ISO 9660 image; its extracted files stand in" >&2
    xorriso -report_about SORRY -osirrox on -indev "$image" -extract / "$folder" >/dev/null 2>&1
    if [ "$2" = off ]; then
      chown -R "$reader:$reader" "$folder"
      find "$folder" -type d -exec chmod 0500 {} + -o -type f -exec chmod 0400 {} +
    fi
  fi
  rm -f "$image"
  echo "$folder"
}
medium_starts "DVD with Rock Ridge" ro-bind "$(iso_medium dvd-rock-ridge on)"
start_command=("${by_script[@]}")
medium_starts "DVD without Rock Ridge (mode 0400)" ro-bind "$(iso_medium dvd-plain off)"

# A file system mounted without execution: nothing can start the program, and the start
# script says why and what to do, in a window too.
noexec=$work/noexec
mkdir -p "$noexec"
if mount --bind "$probe" "$noexec" && mount -o remount,bind,ro,noexec "$noexec"; then
  script_refuses "noexec mount: the start script says that no program may run there" \
    "$noexec" 'noexec'
  check "noexec mount: the message is shown in a window" grep -q 'noexec' "$work/out/dialog.txt"
  stop_host
  echo "noexec mount|no (says why)|sh <folder>/autorun.sh" >>"$starts"
else
  echo "# this system cannot make a noexec mount; that case is not tested" >&2
fi

# --- A damaged folder: the reader is told what is missing.
damaged() { # NAME PATH-IN-RUNTIME EXPECTED-WORDS [window]
  local copy=$work/damaged-$1
  mkdir -p "$copy"
  cp -al "$probe"/. "$copy/"
  rm -rf "$copy/dochost-runtime/$2"
  start_host ro-bind "$copy"
  if wait_for "grep -qF '$3' '$work/out/host.log'" 30; then
    pass "a folder without $2 names it"
  else
    fail "a folder without $2 names it"
    sed 's/^/#   /' "$work/out/host.log"
  fi
  if [ "${4:-}" = window ]; then
    check "a folder without $2 says so in a window" wait_for "host_window >/dev/null" 10
  fi
  stop_host
}
# Another file in the program's place (a script, an interrupted copy, another program): the
# reader is told so, in a window too, rather than the start ending without a word.
replaced() { # NAME EXPECTED-WORDS COMMAND-WRITING-THE-FILE...
  local name=$1 words=$2 copy=$work/replaced-$1
  shift 2
  mkdir -p "$copy"
  cp -al "$probe"/. "$copy/"
  rm "$copy/dochost-runtime/dochost"
  "$@" >"$copy/dochost-runtime/dochost"
  start_host ro-bind "$copy"
  if wait_for "! kill -0 $host" 30 && grep -qF "$words" "$work/out/host.log"; then
    pass "a program replaced by $name is named as such"
  else
    fail "a program replaced by $name is named as such"
    sed 's/^/#   /' "$work/out/host.log"
  fi
  check "a program replaced by $name: the message is shown in a window" \
    grep -qF "$words" "$work/out/dialog.txt"
  stop_host
}
replaced "a script" "is not a program this system can run" printf '#!/bin/sh\nexit 0\n'
replaced "its first 64 KiB" "is not a program this system can run" \
  head -c 65536 "$package/dochost-runtime/dochost"
replaced "another program" "is another program, not dochost's" cat /bin/true

damaged helper libexec/QtWebEngineProcess "dochost-runtime/libexec/QtWebEngineProcess" window
damaged resources resources "dochost-runtime/resources/qtwebengine_resources.pak" window
damaged library lib/libQt6WebEngineCore.so.6 "libQt6WebEngineCore.so.6: cannot open"

echo "package: $passed passed, $failed failed"
((failed == 0))
