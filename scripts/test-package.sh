#!/usr/bin/env bash
# The shipped folder on a clean system. A minimal Debian 12 root with only a desktop's
# baseline libraries (scripts/clean-root.sh) is entered with bubblewrap by an ordinary user;
# the folder lies read-only beside the documentation, as on a DVD; the display is an Xvfb
# server outside the root, and an xdg-open stand-in on the root's PATH records what the host
# hands to the desktop.
#   test-package.sh [FOLDER]    (default: dist/dochost-linux-x86_64, made by package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --package
package=$(realpath "${1:-dist/dochost-linux-x86_64}")
[ -x "$package/dochost" ] || { echo "No package in $package: run scripts/package.sh" >&2; exit 1; }
root=$(bash scripts/clean-root.sh)
reader=1000
work=$(mktemp -d /tmp/dochost-package-test.XXXXXX)
chmod 755 "$work"
xvfb=
# The host and the engine's helpers started from the media (as seen from outside the root).
export host_pattern='^/media/docs/dochost( |$)'
cleanup() {
  pkill -KILL -f '^/media/docs/dochost' 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "${KEEP_WORK:-}" ] && trap - EXIT

passed=0
failed=0
pass() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "not ok - $1"; failed=$((failed + 1)); }
check() { # NAME COMMAND...
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
# Waits up to $2 seconds for command $1 (a string) to succeed.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# --- The display, outside the root.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3
export DISPLAY=:$display

# --- The media: the folder's two entries beside the documentation. The package's files are
# linked, not copied; the reader cannot change them either way.
medium() { # NAME START-PAGE-FOLDER
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r examples/sample-docs/. "$dir/"
  [ -n "$2" ] && cp -r "$2"/. "$dir/"
  cp -al "$package/dochost" "$package/dochost-runtime" "$dir/"
  echo "$dir"
}
sample=$(medium sample "")
probe=$(medium probe tests/package/probe)
writable=$(medium writable tests/package/probe)
chown "$reader:$reader" "$writable"

mkdir -p "$work/bin" "$work/out" "$work/home"
chown "$reader:$reader" "$work/out" "$work/home"
cp tests/support/xdg-open "$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"

# Whether the engine's sandbox can work in the root: it needs a user namespace of its own.
in_root_as() { # UID MEDIUM-MODE MEDIUM COMMAND...
  local uid=$1 mode=$2 medium=$3
  shift 3
  local as=(setpriv --reuid="$reader" --regid="$reader" --clear-groups)
  local extra=()
  if [ "$uid" = 0 ]; then
    # Only where the kernel allows no sandbox for an ordinary user: root in a namespace of
    # its own, where the engine runs without its sandbox.
    as=()
    extra=(--unshare-user --uid 0 --setenv QTWEBENGINE_DISABLE_SANDBOX 1)
  fi
  "${as[@]}" bwrap --ro-bind "$root" / --dev /dev --proc /proc --tmpfs /tmp \
    --tmpfs /run --tmpfs /media --tmpfs /opt --tmpfs /home \
    --ro-bind /tmp/.X11-unix /tmp/.X11-unix \
    "--$mode" "$medium" /media/docs \
    --bind "$work/home" /home/reader --bind "$work/out" /run/probe \
    --ro-bind "$work/bin" /opt/desktop/bin \
    --unshare-ipc --die-with-parent --clearenv \
    --setenv PATH /opt/desktop/bin:/usr/bin:/bin --setenv HOME /home/reader \
    --setenv USER reader --setenv DISPLAY "$DISPLAY" --setenv LANG de_DE.UTF-8 \
    --setenv DOCHOST_OPENED /run/probe/opened.txt \
    "${extra[@]}" --chdir /home/reader "$@"
}
if in_root_as "$reader" ro-bind "$probe" unshare --user --map-root-user true 2>/dev/null; then
  as_uid=$reader
  echo "# the engine's sandbox is on: the reader (uid $reader) may make user namespaces here"
else
  as_uid=0
  echo "# the engine's sandbox is off: this kernel lets an ordinary user make no user" \
    "namespace in the root, so the host runs as root in a namespace of its own"
fi

# Starts the host from a medium; its output goes to $work/out/host.log.
start_host() { # MODE MEDIUM ARGUMENTS...
  local mode=$1 medium=$2
  shift 2
  : >"$work/out/opened.txt"
  chown "$reader:$reader" "$work/out/opened.txt"
  in_root_as "$as_uid" "$mode" "$medium" /media/docs/dochost "$@" >"$work/out/host.log" 2>&1 &
  host=$!
}
stop_host() {
  kill -TERM "$host" 2>/dev/null || true
  pkill -TERM -f "$host_pattern" 2>/dev/null || true
  wait_for "! kill -0 $host" 20 || kill -KILL "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
}
# Whether the opener stand-in was handed exactly this ("TIME TARGET" lines).
opened() { cut -d' ' -f2- "$work/out/opened.txt" | grep -qxF "$1"; }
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
  pid=$(pgrep -n -f "$host_pattern") && xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1
}
confirm_box() { # presses Enter in the host's message box
  local window
  window=$(host_window) && xdotool windowfocus --sync "$window" key Return
}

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
  host_ns=$(readlink "/proc/$(pgrep -n -f "$host_pattern")/ns/user") || return 1
  for helper in $(pgrep -f 'libexec/QtWebEngineProcess'); do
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
kill -TERM "$(pgrep -n -f "$host_pattern")"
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
kill -TERM "$(pgrep -n -f "$host_pattern")" 2>/dev/null || true
check "-log on a writable folder writes log.txt" wait_for "test -s '$writable/log.txt'" 20
check "log.txt holds the language lines" grep -q "Found DEWW in language utility." \
  "$writable/log.txt"
check "\"Log file written!\" is shown" wait_for "host_window >/dev/null" 10
check "the box closes with Enter, and the host ends" \
  bash -c "$(declare -f host_window confirm_box wait_for); confirm_box &&
    wait_for '! pgrep -f \"\$host_pattern\" >/dev/null' 10"
stop_host
check "HOME stays empty (writable folder)" home_empty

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
damaged helper libexec/QtWebEngineProcess "dochost-runtime/libexec/QtWebEngineProcess" window
damaged resources resources "dochost-runtime/resources/qtwebengine_resources.pak" window
damaged library lib/libQt6WebEngineCore.so.6 "libQt6WebEngineCore.so.6: cannot open"

echo "package: $passed passed, $failed failed"
((failed == 0))
