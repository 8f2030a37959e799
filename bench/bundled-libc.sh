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
reader=1000
clean_root_work dochost-bundled-libc

medium=$work/medium
mkdir -p "$medium"
cp -r examples/sample-docs/. tests/package/probe/. "$medium/"
cp -a "$package/." "$medium/"
libc=$medium/dochost-runtime/libc
mkdir -p "$libc"
for library in ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 \
  libresolv.so.2 libstdc++.so.6 libgcc_s.so.1 libfreetype.so.6; do
  cp -L "/usr/lib/x86_64-linux-gnu/$library" "$libc/"
done
echo "bundled: $(du -sb "$libc" | awk '{ printf "%.1f MiB", $1 / 1048576 }') in dochost-runtime/libc"
start_xvfb 1280x1024x24
# The root's loader itself (Debian 11 names it by its version; the ABI's paths link to it).
interpreter=/usr/lib/x86_64-linux-gnu/$(cd "$root/usr/lib/x86_64-linux-gnu" && ls ld-2.*.so)

# Starts the folder STARTS times in ROOT, with the extra bwrap options given.
measure() { # LABEL ROOT BWRAP-OPTIONS...
  local label=$1 root=$2 i begin done_at painted pid
  shift 2
  local root_options=("$@")
  echo "$label:"
  for ((i = 1; i <= starts; i++)); do
    : >"$work/out/opened.txt"
    chown "$reader:$reader" "$work/out/opened.txt"
    begin=$(date +%s%N)
    in_root_as "$reader" ro-bind "$medium" /media/docs/dochost >"$work/out/host.log" 2>&1 &
    host=$!
    if wait_for "grep -q done '$work/out/opened.txt'" 60; then
      done_at=$(date +%s%N)
      painted=$(awk '/painted/ { print $1 }' "$work/out/opened.txt")
      awk -v b="$begin" -v p="$painted" -v d="$done_at" -v i="$i" 'BEGIN {
        printf "  start %d: painted after %.2f s, file handed over after %.2f s\n", i,
          (p - b) / 1e9, (d - b) / 1e9 }'
      if ((i == 1)); then
        pid=$(processes_running "$host" /dochost | tail -1)
        echo "  the host mapped, of the root's C library and graphics driver (the loader's path"
        echo "  is the bundled loader where one is bound over it):"
        grep -oE '/usr/lib/[^ ]*' "/proc/$pid/maps" | sort -u |
          { grep -E 'ld-|libc[.-]|dri/|GLX_|EGL_|libnss_|gconv' || echo "nothing"; } |
          sed 's/^/    /'
      fi
    else
      echo "  start $i: the probe page did not report within 60 s"
      sed 's/^/#   /' "$work/out/host.log"
    fi
    signal_tree "$host" TERM
    reap "$host" 20
    host=
  done
}
measure "Debian 11 root, with the bundled C library" "$root" \
  --ro-bind "$libc/ld-linux-x86-64.so.2" "$interpreter" \
  --setenv LD_LIBRARY_PATH /media/docs/dochost-runtime/libc
measure "Debian 12 root, the folder as shipped" "$(bash scripts/clean-root.sh bookworm)"
