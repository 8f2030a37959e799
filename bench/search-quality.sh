#!/usr/bin/env bash
# The search's ranking on a real manual: installs Debian's postgresql-doc-15 (not kept in the
# repository), copies its pages as a publisher would (cp -rL), and prints where the right page
# ranks for each query of bench/search-queries-postgresql.tsv. Run from the build folder's
# parent: bash bench/search-quality.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
manual=/usr/share/doc/postgresql-doc-15/html
if [ ! -d "$manual" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends postgresql-doc-15
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -rL "$manual" "$copy/docs"
cmake --build "$build" --target search_quality >/dev/null
"$build/bench/search_quality" "$copy/docs" bench/search-queries-postgresql.tsv
