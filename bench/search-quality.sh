#!/usr/bin/env bash
# The search's ranking on real manuals beside pagefind's and MiniSearch's: installs Debian's
# documentation packages and node (not kept in the repository), pagefind and MiniSearch from npm
# into a temporary folder, copies each manual's pages as a publisher would (cp -rL), and prints,
# for each query of bench/search-queries-NAME.tsv, where the right page ranks for each of the
# three, then their build, memory and query figures. Run from the build folder's parent:
#   bash bench/search-quality.sh [BUILD_DIR [NAME...]]
# NAME: postgresql (the default when none is given), python, debian-reference, lmdb, all.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
names=("${@:-postgresql}")
[ "${names[0]}" = all ] && names=(postgresql python debian-reference lmdb)

# NAME: Debian package, folder of its pages, which of them make the manual.
declare -A package=([postgresql]=postgresql-doc-15 [python]=python3.11-doc
  [debian-reference]=debian-reference-en [lmdb]=lmdb-doc)
declare -A folder=([postgresql]=/usr/share/doc/postgresql-doc-15/html
  [python]=/usr/share/doc/python3.11/html [debian-reference]=/usr/share/debian-reference
  [lmdb]=/usr/share/doc/lmdb-doc/html)

install() {
  dpkg -s "$1" >/dev/null 2>&1 ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$1" >/dev/null
}
command -v node >/dev/null || install nodejs
command -v npm >/dev/null || install npm
install time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund --no-save --prefix "$work/npm" \
  pagefind minisearch >/dev/null)
cmake --build "$build" --target search_quality >/dev/null

for name in "${names[@]}"; do
  install "${package[$name]}"
  rm -rf "$work/docs" "$work/pagefind"
  if [ "$name" = debian-reference ]; then
    # The English pages only: the German ones are a translation of the same chapters.
    mkdir "$work/docs"
    cp -L "${folder[$name]}"/*.en.html "$work/docs/"
  else
    cp -rL "${folder[$name]}" "$work/docs"
  fi
  echo "## $name (${package[$name]})"
  "$build/bench/search_quality" "$work/docs" "bench/search-queries-$name.tsv" \
    "$work/ranks.tsv" "$work/text.jsonl"
  echo
  node --expose-gc bench/search-peers.mjs "$work/npm/node_modules" "$work/docs" \
    "bench/search-queries-$name.tsv" "$work/ranks.tsv" "$work/text.jsonl" "$work"
  echo
done
