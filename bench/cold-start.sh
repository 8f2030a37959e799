#!/usr/bin/env bash
# Cold start from a reader's medium. The package (scripts/package.sh), the sample
# documentation and the probe start page (tests/package/probe) as index.htm go into a
# read-only ext4 image on a loop device with a read-ahead of 128 KB, mounted read-only; the
# page cache is dropped before each run. Measured until the start page is painted (a
# stand-in xdg-open records http://painted): the bytes read from the device, which files
# they came from (fincore on every file of the medium once the host is frozen at the paint),
# and the time, unthrottled and with the device's reads throttled to a DVD's 10 MB/s
# (cgroup v1 blkio, blkio.throttle.read_bps_device). Writes the section between the
# "cold-start:begin" and "cold-start:end" marks of bench/RESULTS.md. Not part of CI; runs as
# root, the host as an ordinary user with the engine's sandbox on.
#
#   cold-start.sh [FOLDER]   (default: dist/dochost-linux-x86_64)
#   COLD_RUNS=N              runs of each kind, interleaved (default 5)
#   COLD_RATE=BYTES          throttled read rate, bytes per second (default 10000000)
#   COLD_READAHEAD_KB=N      the device's read-ahead (default 128)
#   COLD_USER=UID            the reader's user (default 1000)
#   COLD_STRACE=FILE         one more unthrottled run under strace -f (file opens, maps, reads
#                            and advice), written to FILE; not counted
#   COLD_RESULTS=FILE        where the section goes (default bench/RESULTS.md; "-" for none)
#   COLD_LABEL=TEXT          the heading's note for this package (default: none)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
[ "$(id -u)" = 0 ] || { echo "cold-start.sh runs as root (loop devices, cgroups, caches)" >&2; exit 1; }

package=$(realpath "${1:-dist/dochost-linux-x86_64}")
[ -x "$package/dochost" ] || { echo "No package in $package: run scripts/package.sh" >&2; exit 1; }
runs=${COLD_RUNS:-5}
rate=${COLD_RATE:-10000000}
readahead=${COLD_READAHEAD_KB:-128}
reader=${COLD_USER:-1000}
results=${COLD_RESULTS:-bench/RESULTS.md}
for tool in Xvfb losetup fincore mkfs.ext4 setpriv strace; do
  command -v "$tool" >/dev/null || { echo "cold-start.sh needs $tool" >&2; exit 1; }
done

work=$(mktemp -d /tmp/dochost-cold.XXXXXX)
chmod 755 "$work"
blkio=/sys/fs/cgroup/blkio/dochost-cold-$$
freezer=/sys/fs/cgroup/freezer/dochost-cold-$$
loop=
xvfb=
mnt=$work/medium
# Ends what runs in the cgroup: thawed first, or a frozen task never sees its SIGKILL.
end_host() {
  [ -d "$freezer" ] || return 0
  local pid
  for pid in $(cat "$freezer/cgroup.procs"); do kill -KILL "$pid" 2>/dev/null || true; done
  echo THAWED >"$freezer/freezer.state"
  for _ in $(seq 100); do [ -z "$(cat "$freezer/cgroup.procs")" ] && break; sleep 0.1; done
}
cleanup() {
  end_host || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  mountpoint -q "$mnt" && umount "$mnt"
  [ -n "$loop" ] && losetup -d "$loop"
  for cg in "$freezer" "$blkio"; do [ -d "$cg" ] && rmdir "$cg"; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# --- The medium: the documentation, the probe as its start page, the package's two entries.
stage=$work/stage
mkdir -p "$stage"
cp -r examples/sample-docs/. "$stage/"
cp tests/package/probe/index.htm "$stage/index.htm"
cp -a "$package/dochost" "$package/dochost-runtime" "$stage/"
size_kb=$(($(du -sk "$stage" | cut -f1) * 11 / 10 + 16384))
mkfs.ext4 -q -F -O ^has_journal -L DOCS -d "$stage" "$work/medium.img" "${size_kb}k"
rm -rf "$stage"
loop=$(losetup --find --show --read-only --direct-io=on "$work/medium.img")
device=$(basename "$loop")
echo "$readahead" >"/sys/block/$device/queue/read_ahead_kb"
mkdir -p "$mnt"
mount -t ext4 -o ro,noload "$loop" "$mnt"
majmin=$(cat "/sys/block/$device/dev")
# Read requests completed and sectors read, from the device's statistics.
device_reads() { awk '{ print $1, $3 }' "/sys/block/$device/stat"; }

mkdir -p "$blkio" "$freezer"

# --- The display and the desktop's stand-ins.
start_xvfb 1280x1024x24
xvfb=$xvfb_pid
display=${DISPLAY#:}
mkdir -p "$work/bin" "$work/out" "$work/home"
chown "$reader:$reader" "$work/out" "$work/home"
# The opener records when it is handed what, and how much the medium had given by then.
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
read -r requests _ sectors _ </sys/block/$device/stat
printf '%s %s %s %s\n' "\$(date +%s.%N)" "\$requests" "\$sectors" "\$1" >>"$work/out/opened.txt"
EOF
chmod 755 "$work/bin/xdg-open"

# The engine's sandbox needs a user namespace of its own for the reader.
if ! setpriv --reuid="$reader" --regid="$reader" --clear-groups \
  unshare --user --map-root-user true 2>/dev/null; then
  echo "The user $reader may not make user namespaces here: the engine's sandbox could not run" >&2
  exit 1
fi

# Which parts of a library were read: its segments' pages in the page cache (mincore).
segments() { # FILE
  python3 - "$1" <<'PY'
import ctypes, os, subprocess, sys
path = sys.argv[1]
size = os.path.getsize(path)
libc = ctypes.CDLL(None)
libc.mmap.restype = ctypes.c_void_p
libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_long]
fd = os.open(path, os.O_RDONLY)
address = libc.mmap(None, size, 1, 1, fd, 0)  # PROT_READ, MAP_SHARED
cached = (ctypes.c_ubyte * ((size + 4095) // 4096))()
libc.mincore(ctypes.c_void_p(address), ctypes.c_size_t(size), cached)
for line in subprocess.run(["readelf", "-SW", path], capture_output=True, text=True).stdout.splitlines():
    fields = line.split("]", 1)[-1].split()
    if not line.lstrip().startswith("[") or len(fields) < 5 or fields[1] in ("NOBITS", "Type"):
        continue
    name, offset, length = fields[0], int(fields[3], 16), int(fields[4], 16)
    if length < 1 << 16:
        continue
    first, last = offset // 4096, (offset + length + 4095) // 4096
    print(name, sum(c & 1 for c in cached[first:last]) * 4096, length)
PY
}

# One start: $1 = throttled|unthrottled|touched|strace (touched: read-ahead off, so only the
# pages the processes touch are read). Prints "MS BYTES REQUESTS" (time to paint, bytes read
# from the device until then, read requests); for the first run of each kind the files' share
# goes to $work/files-$1, the engine library's sections to $work/segments-$1.
run_host() {
  local kind=$1 limit=0 t0 line deadline
  [ "$kind" = throttled ] && limit=$rate
  echo $([ "$kind" = touched ] && echo 0 || echo "$readahead") \
    >"/sys/block/$device/queue/read_ahead_kb"
  echo "$majmin $limit" >"$blkio/blkio.throttle.read_bps_device"
  : >"$work/out/opened.txt"
  chown "$reader:$reader" "$work/out/opened.txt"
  rm -rf "${work:?}/home" && mkdir -p "$work/home" && chown "$reader:$reader" "$work/home"
  sync
  echo 3 >/proc/sys/vm/drop_caches
  local requests_before before
  read -r requests_before before < <(device_reads)
  local prefix=()
  [ "$kind" = strace ] && prefix=(strace -f -tt -o "$COLD_STRACE"
    -e trace=openat,open,mmap,read,pread64,readv,madvise,fadvise64,readahead)
  t0=$(date +%s.%N)
  # In a subshell of its own, so that its end is not reported here.
  (sh -c 'echo $$ >"$1/cgroup.procs"; echo $$ >"$2/cgroup.procs"; shift 2; exec "$@"' _ \
    "$blkio" "$freezer" "${prefix[@]}" \
    setpriv --reuid="$reader" --regid="$reader" --clear-groups \
    env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/home" USER=reader LANG=en_US.UTF-8 \
    DISPLAY=":$display" "$mnt/dochost" >"$work/out/host-$kind.log" 2>&1 &)
  deadline=$((SECONDS + 180))
  until line=$(grep -m1 ' http://painted$' "$work/out/opened.txt"); do
    ((SECONDS < deadline)) || { echo "no paint within 180 s ($kind)" >&2; cat "$work/out/host-$kind.log" >&2; return 1; }
    sleep 0.02
  done
  echo FROZEN >"$freezer/freezer.state"
  if [ ! -e "$work/files-$kind" ]; then
    find "$mnt" -type f -print0 | xargs -0 fincore --bytes --noheadings --raw -o RES,FILE |
      awk '$1 > 0' | sort -rn >"$work/files-$kind"
    segments "$mnt/dochost-runtime/lib/libQt6WebEngineCore.so.6" >"$work/segments-$kind"
  fi
  end_host
  awk -v t0="$t0" -v requests="$requests_before" -v before="$before" \
    '{ printf "%d %d %d\n", ($1 - t0) * 1000 + 0.5, ($3 - before) * 512, $2 - requests }' <<<"$line"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== $runs cold starts of each kind from $loop (read-ahead ${readahead} KB), interleaved"
: >"$work/throttled" && : >"$work/unthrottled"
for i in $(seq "$runs"); do
  for kind in throttled unthrottled; do
    run_host "$kind" >"$work/run"
    read -r ms bytes requests <"$work/run"
    echo "$ms $bytes $requests" >>"$work/$kind"
    printf '%s %d: %d ms, %d bytes, %d read requests\n' "$kind" "$i" "$ms" "$bytes" "$requests"
  done
done
run_host touched >"$work/touched"
echo "read-ahead off: $(cat "$work/touched")"
if [ -n "${COLD_STRACE:-}" ]; then
  run_host strace >"$work/run"
  echo "strace written to $COLD_STRACE"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Median (min–max) of column $2 of file $1, divided by $3, with $4 decimals.
summary() {
  sort -n -k"$2" "$1" | awk -v c="$2" -v d="$3" -v p="$4" '
    { v[NR] = $c / d }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.*f (%.*f–%.*f)", p, m, p, v[1], p, v[NR] }'
}
mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1000000 }'; }
files=$work/files-throttled
attributed=$(awk '{ s += $1 } END { print s + 0 }' "$files")
medium_files=$(find "$mnt" -type f | wc -l)
medium_bytes=$(du -sb --apparent-size "$mnt" | cut -f1)

section=$work/section.md
{
  echo "<!-- cold-start:begin (written by bench/cold-start.sh; edits here are replaced) -->"
  echo "### Cold start from a medium${COLD_LABEL:+ ($COLD_LABEL)}"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $load_before before," \
    "$load_after after; \`bash bench/cold-start.sh\` as root, the host as user $reader with the" \
    "engine's sandbox on, on Xvfb. The medium is a read-only ext4 image ($medium_files files," \
    "$(mb "$medium_bytes") MB) holding the package, examples/sample-docs and" \
    "tests/package/probe/index.htm as its start page, on a loop device with a read-ahead of" \
    "$readahead KB, mounted read-only; the page cache is dropped before each run. Until the" \
    "probe hands \`http://painted\` to the stand-in xdg-open: the bytes read from the device" \
    "(/sys/block/loopN/stat), and the time from the host's start. Throttled runs limit the" \
    "device's reads to $(mb "$rate") MB/s (a DVD) through cgroup v1 blkio" \
    "(blkio.throttle.read_bps_device on the loop device). $runs runs of each kind," \
    "interleaved; medians (min–max); MB = 10^6 bytes."
  echo
  echo "| figure | value |"
  echo "| --- | --- |"
  echo "| bytes read from the medium until paint, MB | $(summary "$work/throttled" 2 1000000 1) |"
  echo "| time to paint at $(mb "$rate") MB/s, ms | $(summary "$work/throttled" 1 1 0) |"
  echo "| time to paint unthrottled, ms | $(summary "$work/unthrottled" 1 1 0) |"
  echo "| bytes read unthrottled, MB | $(summary "$work/unthrottled" 2 1000000 1) |"
  echo "| read requests until paint | $(summary "$work/throttled" 3 1 0) |"
  read -r _ touched_bytes touched_requests <"$work/touched"
  echo "| with the device's read-ahead off (one run): MB read, read requests |" \
    "$(mb "$touched_bytes"), $touched_requests |"
  echo
  echo "Where the bytes of the first throttled run came from: the medium's files in the page"
  echo "cache once the host is frozen at the paint (fincore); the rest is the file system's own"
  echo "blocks, and what was read after the paint before the freeze."
  echo
  echo "| file | read, MB | size, MB | read with read-ahead off, MB |"
  echo "| --- | --- | --- | --- |"
  head -12 "$files" | while read -r bytes file; do
    touched=$(awk -v f="$file" '$2 == f { print $1 }' "$work/files-touched")
    echo "| ${file#"$mnt"/} | $(mb "$bytes") | $(mb "$(stat -c %s "$file")") |" \
      "$(mb "${touched:-0}") |"
  done
  rest=$(tail -n +13 "$files" | awk '{ s += $1; n++ } END { printf "%d %d", s, n }')
  echo "| $(cut -d' ' -f2 <<<"$rest") other files | $(mb "${rest% *}") | | |"
  echo "| all files | $(mb "$attributed") | | $(mb "$(awk '{ s += $1 } END { print s + 0 }' "$work/files-touched")") |"
  echo
  echo "The engine library's sections of 64 KB or more, in the same runs:"
  echo
  echo "| dochost-runtime/lib/libQt6WebEngineCore.so.6 | read, MB | size, MB | read with read-ahead off, MB |"
  echo "| --- | --- | --- | --- |"
  while read -r name bytes length; do
    touched=$(awk -v n="$name" '$1 == n { print $2 }' "$work/segments-touched")
    echo "| $name | $(mb "$bytes") | $(mb "$length") | $(mb "${touched:-0}") |"
  done <"$work/segments-throttled"
  echo "<!-- cold-start:end -->"
} >"$section"
cat "$section"

[ "$results" = - ] && exit 0
write_part "$results" cold-start "$section" package
echo "Written to $results"
