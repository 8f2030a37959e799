#!/bin/sh
# Starts dochost from the folder this script lies in. Where the medium gives no file an execute
# bit (a FAT stick, a DVD without Rock Ridge), dochost is started through the system's dynamic
# loader, which needs only to read it; nothing is copied or written. Where nothing can start it
# (a file system mounted without execution), the reader is told why and what to do, on standard
# error and, where the desktop has a dialog tool, in a window; dochost itself says where the
# system is too old.
#
#   sh autorun.sh      (from a terminal in this folder; desktops that run autorun.sh from an
#                       inserted medium start it the same way)
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd) || exit 1
program=$here/dochost
loader=/lib64/ld-linux-x86-64.so.2

# One message, on standard error and in a window where a dialog tool exists.
tell() {
  printf '%s\n' "$1" >&2
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
  if command -v zenity >/dev/null 2>&1; then
    zenity --error --title=dochost --no-markup --text="$1" 2>/dev/null
  elif command -v kdialog >/dev/null 2>&1; then
    kdialog --title dochost --error "$1" 2>/dev/null
  elif command -v xmessage >/dev/null 2>&1; then
    xmessage -center "$1" 2>/dev/null
  fi
}

if [ ! -r "$program" ]; then
  tell "dochost cannot start: $program is missing or cannot be read.
Copy dochost and the folder dochost-runtime beside it again from the original medium."
  exit 1
fi
if [ ! -x "$loader" ]; then
  tell "dochost cannot start: it is a program for 64-bit Linux on x86 processors (Intel, AMD), and this system has no loader for such programs ($loader)."
  exit 1
fi

# The loader reads dochost (the launcher) without running it: where it cannot map it, no
# program may run from this file system. The launcher itself says where the system is too old.
listing=$("$loader" --list "$program" 2>&1)
case "$listing" in
  *"failed to map segment"* | *"Operation not permitted"*)
    mount_point=$(findmnt -n -o TARGET -T "$here" 2>/dev/null || echo "the medium")
    tell "dochost cannot start: $mount_point is mounted so that no program on it may run (noexec).
Mount it again with programs allowed, for example: sudo mount -o remount,exec '$mount_point'
or ask the administrator of this computer. Opening index.htm in a web browser shows the pages without dochost."
    exit 1
    ;;
esac

if [ -x "$program" ]; then
  exec "$program" "$@"
fi
exec "$loader" "$program" "$@"
