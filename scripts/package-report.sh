#!/usr/bin/env bash
# Writes what a shipped folder needs of the reader's system, and its size, to the "Package"
# section of bench/RESULTS.md (between the package:begin and package:end marks).
#   package-report.sh dist/dochost-linux-x86_64 dist/dochost-linux-x86_64.tar.xz
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:?usage: package-report.sh FOLDER ARCHIVE}
archive=${2:?usage: package-report.sh FOLDER ARCHIVE}
results=bench/RESULTS.md

elf_files() { find "$folder" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print; }
# The highest version of a symbol set (GLIBC_, GLIBCXX_) any file of the folder needs.
highest() {
  elf_files | xargs -d '\n' objdump -T 2>/dev/null | grep -oE "\b$1[0-9.]+" |
    sed "s/^$1//" | sort -uV | tail -1
}
glibc=$(highest GLIBC_)
glibcxx=$(highest GLIBCXX_)
at_least() { [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | head -1)" = "$1" ]; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
unpacked=$(du -sb "$folder" | cut -f1)
packed=$(stat -c %s "$archive")
libraries=$(find "$folder/dochost-runtime/lib" -type f | wc -l)
qt=$(dpkg-query -W -f='${Version}' libqt6webenginecore6)

# Releases and the versions of their C library and C++ runtime, as they ship them.
distributions="Debian 11|2.31|3.4.28
Debian 12|2.36|3.4.30
Ubuntu 20.04 LTS|2.31|3.4.28
Ubuntu 22.04 LTS|2.35|3.4.30
Ubuntu 24.04 LTS|2.39|3.4.33
Fedora 39|2.38|3.4.32
Fedora 40|2.39|3.4.33
RHEL / Rocky / Alma 8|2.28|3.4.25
RHEL / Rocky / Alma 9|2.34|3.4.29
openSUSE Leap 15.6|2.38|3.4.33
Linux Mint 21|2.35|3.4.30
Linux Mint 22|2.39|3.4.33"

report=$(mktemp)
trap 'rm -f "$report"' EXIT
{
  echo "<!-- package:begin (written by scripts/package.sh; edits here are replaced) -->"
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), Qt WebEngine $qt, from \`bash scripts/package.sh\`."
  echo
  echo "| figure | value |"
  echo "| --- | --- |"
  echo "| highest C library symbol version needed | GLIBC_$glibc |"
  echo "| highest C++ runtime symbol version needed | GLIBCXX_$glibcxx |"
  echo "| folder unpacked | $(mib "$unpacked") ($libraries bundled libraries) |"
  echo "| dist/$(basename "$archive") | $(mib "$packed") |"
  echo
  echo "Where the folder runs, by the C library and C++ runtime each release ships:"
  echo
  echo "| release | glibc | libstdc++ | runs |"
  echo "| --- | --- | --- | --- |"
  while IFS='|' read -r release c cxx; do
    runs=no
    at_least "$glibc" "$c" && at_least "$glibcxx" "$cxx" && runs=yes
    echo "| $release | $c | GLIBCXX_$cxx | $runs |"
  done <<<"$distributions"
  echo "<!-- package:end -->"
} >"$report"

if grep -q '<!-- package:begin' "$results"; then
  awk -v report="$report" '
    /<!-- package:begin/ { while ((getline line < report) > 0) print line; skip = 1; next }
    /<!-- package:end -->/ { skip = 0; next }
    !skip' "$results" >"$results.new"
  mv "$results.new" "$results"
else
  { echo; echo "## Package"; echo; cat "$report"; } >>"$results"
fi
cat "$report"
