#!/usr/bin/env bash
# Fails when two tracked paths (files or folders) differ only in letter case. Windows and macOS
# file systems hold only one of them, so such a checkout silently loses a file there.
#   check-case.sh [repository]    the repository this script belongs to by default
set -euo pipefail
repository=${1:-"$(dirname "$0")/.."}
cd "$repository"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "case check: not a git checkout, nothing to check"
  exit 0
fi
# Every tracked path and every folder above one, once; then the first two that fold together.
clashes=$(git ls-files -z | tr '\0' '\n' |
  awk -F/ '{ path = $1; print path; for (i = 2; i <= NF; i++) { path = path "/" $i; print path } }' |
  sort -u |
  awk '{ folded = tolower($0); if (folded in seen) print seen[folded] "  and  " $0; else seen[folded] = $0 }')
if [ -n "$clashes" ]; then
  echo "case check: tracked paths that differ only in letter case:" >&2
  echo "$clashes" >&2
  exit 1
fi
echo "case check: no two tracked paths differ only in letter case"
