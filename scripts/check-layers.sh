#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it. The tree reads bottom-up, and each
# layer builds and tests with only what lies below it:
#   base < language < app < search < platform/os < platform/qt < entry
# Tests and benchmarks stand above all of them and may include any layer.
#   check-layers.sh [repository]    the repository this script belongs to by default
set -euo pipefail
repository=${1:-"$(dirname "$0")/.."}
cd "$repository"
layers=(base language app search platform/os platform/qt entry)
rank_of() {
  local path=$1 i
  for i in "${!layers[@]}"; do
    case $path in "${layers[$i]}"/*) echo "$i"; return ;; esac
  done
  echo -1
}
upward=()
while IFS= read -r file; do
  own=$(rank_of "$file")
  [ "$own" -ge 0 ] || continue
  while IFS= read -r header; do
    target=$(rank_of "$header")
    if [ "$target" -gt "$own" ]; then upward+=("$file includes $header"); fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "${layers[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
if [ "${#upward[@]}" -gt 0 ]; then
  echo "layer check: includes that point to a layer above:" >&2
  printf '  %s\n' "${upward[@]}" >&2
  exit 1
fi
echo "layer check: every include points to the same layer or one below"
