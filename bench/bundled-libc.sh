#!/usr/bin/env bash
# Measures the road the shipped folder does not take (README, "A bundled C library"): this
# system's loader, C library, C++ runtime and FreeType added to a copy of the folder, and the
# folder started with them in the Debian 11 root, which is too old for it as shipped. The
# bundled loader is bound over the root's own, with the bundled libraries first on the search
# path, so that the engine's helper gets them too. Prints, per start, the seconds until the
# probe page is painted and until a file reached the opener stand-in, and which libraries of the
# root's graphics driver and C library the host mapped; then the same for the folder as shipped
# in the Debian 12 root, to compare.
#   bundled-libc.sh [FOLDER] [STARTS]   (default dist/dochost-linux-x86_64, 5 starts)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
package=$(realpath "${1:-dist/dochost-linux-x86_64}")
starts=${2:-5}
root=$(bash scripts/clean-root.sh bullseye)
work=$(mktemp -d /tmp/dochost-bundled-libc.XXXXXX)
chmod 755 "$work"
xvfb_pid=
run=
cleanup() {
  [ -n "$run" ] && signal_tree "$run" KILL
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

medium=$work/medium
mkdir -p "$medium" "$work/home" "$work/out" "$work/bin"
cp -r examples/sample-docs/. tests/package/probe/. "$medium/"
cp -a "$package/." "$medium/"
libc=$medium/dochost-runtime/libc
mkdir -p "$libc"
for library in ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 \
  libresolv.so.2 libstdc++.so.6 libgcc_s.so.1 libfreetype.so.6; do
  cp -L "/usr/lib/x86_64-linux-gnu/$library" "$libc/"
done
echo "bundled: $(du -sb "$libc" | awk '{ printf "%.1f MiB", $1 / 1048576 }') in dochost-runtime/libc"
cp tests/support/xdg-open "$work/bin/"
chown 1000:1000 "$work/home" "$work/out"
start_xvfb 1280x1024x24
# The root's loader itself (Debian 11 names it by its version; the ABI's paths link to it).
interpreter=/usr/lib/x86_64-linux-gnu/$(cd "$root/usr/lib/x86_64-linux-gnu" && ls ld-2.*.so)

# Starts the folder STARTS times in ROOT, with the extra bwrap arguments given.
measure() { # LABEL ROOT BWRAP-ARGUMENTS...
  local label=$1 root=$2 i begin done_at painted host
  shift 2
  echo "$label:"
  for ((i = 1; i <= starts; i++)); do
    : >"$work/out/opened.txt"
    chown 1000:1000 "$work/out/opened.txt"
    begin=$(date +%s%N)
    setpriv --reuid=1000 --regid=1000 --clear-groups bwrap --ro-bind "$root" / --dev /dev \
      --proc /proc --tmpfs /tmp --tmpfs /run --tmpfs /media --tmpfs /opt --tmpfs /home \
      --ro-bind /tmp/.X11-unix /tmp/.X11-unix --ro-bind "$medium" /media/docs \
      --bind "$work/home" /home/reader --bind "$work/out" /run/probe \
      --ro-bind "$work/bin" /opt/desktop/bin --unshare-ipc --die-with-parent --clearenv \
      --setenv PATH /opt/desktop/bin:/usr/bin:/bin --setenv HOME /home/reader \
      --setenv DISPLAY "$DISPLAY" --setenv LANG de_DE.UTF-8 \
      --setenv DOCHOST_OPENED /run/probe/opened.txt --chdir /home/reader "$@" \
      /media/docs/dochost >"$work/out/host.log" 2>&1 &
    run=$!
    if wait_for "grep -q done '$work/out/opened.txt'" 60; then
      done_at=$(date +%s%N)
      painted=$(awk '/painted/ { print $1 }' "$work/out/opened.txt")
      awk -v b="$begin" -v p="$painted" -v d="$done_at" -v i="$i" 'BEGIN {
        printf "  start %d: painted after %.2f s, file handed over after %.2f s\n", i,
          (p - b) / 1e9, (d - b) / 1e9 }'
      if ((i == 1)); then
        host=$(processes_running "$run" /dochost | tail -1)
        echo "  the host mapped, of the root's C library and graphics driver (the loader's path"
        echo "  is the bundled loader where one is bound over it):"
        grep -oE '/usr/lib/[^ ]*' "/proc/$host/maps" | sort -u |
          { grep -E 'ld-|libc[.-]|dri/|GLX_|EGL_|libnss_|gconv' || echo "nothing"; } |
          sed 's/^/    /'
      fi
    else
      echo "  start $i: the probe page did not report within 60 s"
      sed 's/^/#   /' "$work/out/host.log"
    fi
    signal_tree "$run" TERM
    wait_for "! kill -0 $run" 20 || signal_tree "$run" KILL
    wait "$run" 2>/dev/null || true
    run=
  done
}
measure "Debian 11 root, with the bundled C library" "$root" \
  --ro-bind "$libc/ld-linux-x86-64.so.2" "$interpreter" \
  --setenv LD_LIBRARY_PATH /media/docs/dochost-runtime/libc
measure "Debian 12 root, the folder as shipped" "$(bash scripts/clean-root.sh bookworm)"
