#!/usr/bin/env bash
# Checks a shipped folder (scripts/package.sh): every ELF file in it may need only libraries
# that are in its runtime folder or that its system-libraries.txt leaves to the system. Given
# a system root as well, those left to the system must be in that root's library folder.
#   check-package.sh dist/dochost-linux-x86_64 [ROOT]
set -euo pipefail
folder=${1:?usage: check-package.sh FOLDER [ROOT]}
root=${2:-}
runtime=$folder/dochost-runtime
patterns=$(grep -v -e '^#' -e '^$' "$runtime/system-libraries.txt")

left_to_system() {
  local pattern
  while read -r pattern; do
    # shellcheck disable=SC2254
    case "$1" in $pattern) return 0 ;; esac
  done <<<"$patterns"
  return 1
}

files=0
problems=0
while read -r file; do
  head -c4 "$file" | grep -q ELF || continue
  files=$((files + 1))
  while read -r library; do
    [ -f "$runtime/lib/$library" ] && continue
    if ! left_to_system "$library"; then
      echo "${file#"$folder"/} needs $library, which is neither bundled nor left to the system"
      problems=$((problems + 1))
    elif [ -n "$root" ] && [ ! -e "$root/usr/lib/x86_64-linux-gnu/$library" ]; then
      echo "${file#"$folder"/} needs $library, which $root does not have"
      problems=$((problems + 1))
    fi
  done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done < <(find "$folder" -type f)
if ((problems)); then
  echo "check-package: $problems missing libraries in $files ELF files" >&2
  exit 1
fi
echo "check-package: the $files ELF files in $folder need only bundled or system libraries"
