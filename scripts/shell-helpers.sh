# shellcheck shell=bash
# Shell helpers the scripts share; sourced, never run:  . scripts/shell-helpers.sh

# Waits up to $2 seconds for command $1 (a string) to succeed.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Starts an Xvfb server of the given screen size (default 1280x1024x24) on a free display;
# sets DISPLAY and xvfb_pid (for whoever sourced this) once it accepts clients. Fails, saying
# so, where no server starts.
# shellcheck disable=SC2034
start_xvfb() {
  local fd
  exec {fd}< <(Xvfb -displayfd 1 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 2>/dev/null &
    echo "pid $!")
  read -r _ xvfb_pid <&"$fd"
  local display
  if ! read -r display <&"$fd"; then
    echo "Xvfb did not start: no virtual display" >&2
    return 1
  fi
  export DISPLAY=:$display
}

# The processes below process $1.
# Asks an X11 window to close as the reader's click on its close button does, by the window
# protocol's message (WM_DELETE_WINDOW), on a display without a window manager too.
close_window() { # WINDOW-ID
  python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
ok = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
sys.exit(0 if ok else 1)
PY
}

descendants() {
  ps -e -o pid=,ppid= | awk -v top="$1" '
    { parent[$1] = $2 }
    END {
      for (p in parent) {
        q = parent[p]
        while (q != top && q in parent && q > 1) q = parent[q]
        if (q == top) print p
      }
    }'
}

# Of process $1 and those below it, the ones whose command line holds a word ending in $2 among
# its first four (a program, or a program the dynamic loader was given, also after the loader's
# --argv0 NAME).
processes_running() {
  local pid words
  for pid in "$1" $(descendants "$1"); do
    words=$({ tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | head -4)
    while read -r word; do
      case "$word" in *"$2") echo "$pid" && break ;; esac
    done <<<"$words"
  done
}

# Sends signal $2 (default TERM) to process $1 and every process below it.
signal_tree() {
  local pid
  for pid in $(descendants "$1") "$1"; do kill -"${2:-TERM}" "$pid" 2>/dev/null || true; done
}

# Waits up to $2 seconds for process $1, which this shell started, to end; else ends it and
# every process below it. Then reaps it.
reap() { # PID SECONDS
  wait_for "! kill -0 $1" "$2" || signal_tree "$1" KILL
  wait "$1" 2>/dev/null || true
}

# The ELF files below folder $1 (programs, libraries, plugins), one a line.
elf_files() { find "$1" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print; }

# Whether the name $1 matches one of the shell patterns in $2, one a line; blank lines and
# lines starting with # are passed over.
matches_pattern() { # NAME PATTERNS
  local pattern
  while read -r pattern; do
    case "$pattern" in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2254
    case "$1" in $pattern) return 0 ;; esac
  done <<<"$2"
  return 1
}

# Puts the file $3 in place of the part of the results file $1 between its marks
# "<!-- $2:begin" and "<!-- $2:end -->"; where that part is not there yet, after the part named
# $4 (when given and there), else at the end, after a blank line.
# shellcheck disable=SC2094
write_part() { # RESULTS NAME FILE [AFTER]
  local results=$1 name=$2 part=$3 after=${4:-}
  if [ -f "$results" ] && grep -q "<!-- $name:begin" "$results"; then
    awk -v part="$part" -v name="$name" '
      $0 ~ "<!-- " name ":begin" { while ((getline line < part) > 0) print line; skip = 1; next }
      $0 ~ "<!-- " name ":end -->" { skip = 0; next }
      !skip' "$results" >"$results.new"
    mv "$results.new" "$results"
  elif [ -n "$after" ] && [ -f "$results" ] && grep -q "<!-- $after:end -->" "$results"; then
    awk -v part="$part" -v after="$after" '
      { print }
      $0 ~ "<!-- " after ":end -->" { print ""; while ((getline line < part) > 0) print line }' \
      "$results" >"$results.new"
    mv "$results.new" "$results"
  elif [ -f "$results" ]; then
    { echo; cat "$part"; } >>"$results"
  else
    cat "$part" >"$results"
  fi
}

# --- A shipped folder in a clean Debian root (scripts/clean-root.sh $root), entered with
# bubblewrap as the reader (user $reader) from outside it; whoever sources this sets both.

# Makes the work folder $work (/tmp/$1.XXXXXX) with the reader's home/ and out/ (/run/probe in
# the root) and the desktop's bin/, which holds the stand-in xdg-open; on exit, ends the host
# ($host, with everything below it) and the display ($xvfb_pid), unmounts what was mounted
# below $work, innermost first, and removes it.
# shellcheck disable=SC2154
clean_root_work() { # PREFIX
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  chmod 755 "$work"
  mkdir -p "$work/bin" "$work/out" "$work/home"
  chown "$reader:$reader" "$work/out" "$work/home"
  cp tests/support/xdg-open "$work/bin/xdg-open"
  chmod 755 "$work/bin/xdg-open"
  xvfb_pid=
  host=
  trap end_clean_root_work EXIT
}
end_clean_root_work() {
  [ -n "$host" ] && signal_tree "$host" KILL
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  local mounted
  while read -r mounted; do
    umount "$mounted" 2>/dev/null || true
  done < <(awk -v w="$work/" 'index($2, w) == 1 { print $2 }' /proc/self/mounts | sort -r)
  rm -rf "$work"
}

# Runs COMMAND in the root as user UID (0: as root in a user namespace of its own, where the
# engine runs without its sandbox) with MEDIUM bound (MODE: ro-bind or bind) at $mount_point
# (default /media/docs), the display, the reader's home, out/ and bin/ first on PATH, and
# LANG=de_DE.UTF-8; the array root_options, where set, holds more options for bubblewrap.
# shellcheck disable=SC2154
in_root_as() { # UID MODE MEDIUM COMMAND...
  local uid=$1 mode=$2 medium=$3
  shift 3
  local as=(setpriv --reuid="$reader" --regid="$reader" --clear-groups)
  local extra=()
  if [ "$uid" = 0 ]; then
    # Only where the kernel allows no sandbox for an ordinary user.
    as=()
    extra=(--unshare-user --uid 0 --setenv QTWEBENGINE_DISABLE_SANDBOX 1)
  fi
  [ -n "${root_options+set}" ] && extra+=("${root_options[@]}")
  "${as[@]}" bwrap --ro-bind "$root" / --dev /dev --proc /proc --tmpfs /tmp \
    --tmpfs /run --tmpfs /media --tmpfs /opt --tmpfs /home \
    --ro-bind /tmp/.X11-unix /tmp/.X11-unix \
    "--$mode" "$medium" "${mount_point:-/media/docs}" \
    --bind "$work/home" /home/reader --bind "$work/out" /run/probe \
    --ro-bind "$work/bin" /opt/desktop/bin \
    --unshare-ipc --die-with-parent --clearenv \
    --setenv PATH /opt/desktop/bin:/usr/bin:/bin --setenv HOME /home/reader \
    --setenv USER reader --setenv DISPLAY "$DISPLAY" --setenv LANG de_DE.UTF-8 \
    --setenv DOCHOST_OPENED /run/probe/opened.txt \
    "${extra[@]}" --chdir /home/reader "$@"
}
