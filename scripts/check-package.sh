#!/usr/bin/env bash
# Checks a shipped folder (scripts/package.sh): every ELF file in it may need only libraries
# that are in its runtime folder or that its system-libraries.txt leaves to the system. Given
# a system root as well, those left to the system must be in that root's library folder.
#   check-package.sh dist/dochost-linux-x86_64 [ROOT]
set -euo pipefail
# shellcheck source=scripts/shell-helpers.sh
. "$(dirname "$0")/shell-helpers.sh"
folder=${1:?usage: check-package.sh FOLDER [ROOT]}
root=${2:-}
runtime=$folder/dochost-runtime
patterns=$(grep -v -e '^#' -e '^$' "$runtime/system-libraries.txt")

left_to_system() { matches_pattern "$1" "$patterns"; }

files=0
problems=0
while read -r file; do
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
done < <(elf_files "$folder")
if ((problems)); then
  echo "check-package: $problems missing libraries in $files ELF files" >&2
  exit 1
fi
echo "check-package: the $files ELF files in $folder need only bundled or system libraries"
