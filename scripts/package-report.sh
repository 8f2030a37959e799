#!/usr/bin/env bash
# Writes what a shipped folder needs of the reader's system, and its size, to the "Package"
# section of bench/RESULTS.md (between the package:begin and package:end marks); with --starts,
# where it started in the package test (dist/starts-SUITE.txt, written by test-package.sh),
# per medium and per system (between the starts:begin and starts:end marks).
#   package-report.sh dist/dochost-linux-x86_64 dist/dochost-linux-x86_64.tar.xz
#   package-report.sh --starts
# PACKAGE_RESULTS=FILE writes them to FILE instead (the test command's, dist/package-results.md),
# leaving bench/RESULTS.md to whoever measures for it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
results=${PACKAGE_RESULTS:-bench/RESULTS.md}
mkdir -p "$(dirname "$results")"

if [ "${1:-}" = --starts ]; then
  report=$(mktemp)
  trap 'rm -f "$report"' EXIT
  declare -A systems=([bookworm]="Debian 12" [bullseye]="Debian 11")
  suites=()
  files=()
  for suite in bookworm bullseye; do
    [ -s "dist/starts-$suite.txt" ] && suites+=("$suite") && files+=("dist/starts-$suite.txt")
  done
  ((${#files[@]})) || { echo "package-report: no dist/starts-*.txt; run test-package.sh" >&2; exit 1; }
  # The media, in the order the test started them.
  media=$(cut -d'|' -f1 "${files[@]}" | { grep -vxF '*' || true; } | awk '!seen[$0]++')
  {
    echo "<!-- starts:begin (written by scripts/package-report.sh --starts from the package test; edits here are replaced) -->"
    echo "### Where the folder starts, measured"
    echo
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), from \`bash scripts/test-package.sh FOLDER SUITE\` in clean"
    echo "Debian roots (scripts/clean-root.sh): the probe page painted and a file handed to the"
    echo "desktop's opener, started as the reader starts it on that medium. The DVD images are"
    echo "loop-mounted where the kernel can, else extracted with the modes a desktop's mount gives"
    echo "(files 0400 without Rock Ridge); the test's log says which."
    echo
    header="| medium | how the reader starts it |"
    rule="| --- | --- |"
    for suite in "${suites[@]}"; do
      header+=" ${systems[$suite]} |"
      rule+=" --- |"
    done
    echo "$header"
    echo "$rule"
    while read -r medium; do
      [ -n "$medium" ] || continue
      how=$(awk -F'|' -v m="$medium" '$1 == m { print $3; exit }' "${files[@]}")
      row="| $medium | \`$how\` |"
      for suite in "${suites[@]}"; do
        result=$(awk -F'|' -v m="$medium" '$1 == m || $1 == "*" { print $2; exit }' \
          "dist/starts-$suite.txt")
        row+=" ${result:-not tested} |"
      done
      echo "$row"
    done <<<"$media"
    echo "<!-- starts:end -->"
  } >"$report"
  # Where the figures are not there yet, after the package figures.
  write_part "$results" starts "$report" package
  cat "$report"
  exit 0
fi

folder=${1:?usage: package-report.sh FOLDER ARCHIVE}
archive=${2:?usage: package-report.sh FOLDER ARCHIVE}

# The highest version of a symbol set (GLIBC_, GLIBCXX_) any file of the folder needs.
highest() {
  elf_files "$folder" | xargs -d '\n' objdump -T 2>/dev/null | grep -oE "\b$1[0-9.]+" |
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
# What a bundled C library would add (README, "A bundled C library"): this system's loader, C
# library, math library, C++ runtime and its support library, and FreeType, which the bundled
# HarfBuzz needs newer than Debian 11 has. Measured apart; the folder does not ship them.
libc_files=()
for library in ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libstdc++.so.6 libgcc_s.so.1 \
  libfreetype.so.6; do
  libc_files+=("$(readlink -f "/usr/lib/x86_64-linux-gnu/$library")")
done
libc_bytes=$(cat "${libc_files[@]}" | wc -c)
libc_packed=$(cat "${libc_files[@]}" | xz -T0 | wc -c)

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
  echo "| a bundled C library, C++ runtime and FreeType would add (not shipped) | $(mib "$libc_bytes") ($(mib "$libc_packed") packed) |"
  echo
  echo "The bundled C library is not shipped. Measured by \`bash bench/bundled-libc.sh\` in the Debian"
  echo "11 root: the probe page is painted and a file reaches the opener, in about the time the"
  echo "shipped folder takes in the Debian 12 root, once FreeType is bundled too; what keeps it out"
  echo "(the system's graphics driver still loaded, name-service and gconv modules of the older C"
  echo "library, no loader that can run from a medium without execute bits) is in the README,"
  echo "\"A bundled C library\"."
  echo
  echo "Where the folder can start, by the versions of the C library and C++ runtime each"
  echo "release ships (reasoned from the versions; measured for Debian 12 and 11 below):"
  echo
  echo "| release | glibc | libstdc++ | versions suffice |"
  echo "| --- | --- | --- | --- |"
  while IFS='|' read -r release c cxx; do
    runs=no
    at_least "$glibc" "$c" && at_least "$glibcxx" "$cxx" && runs=yes
    echo "| $release | $c | GLIBCXX_$cxx | $runs |"
  done <<<"$distributions"
  echo "<!-- package:end -->"
} >"$report"

grep -q '^## Package' "$results" || printf '\n## Package\n' >>"$results"
write_part "$results" package "$report"
cat "$report"
