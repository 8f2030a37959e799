#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing dochost need, when missing,
# and generates the locales the tests use. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  libicu-dev libgtest-dev libbenchmark-dev
  locales xvfb xauth x11-utils imagemagick fonts-dejavu-core
  clang libclang-rt-14-dev llvm
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# Locales the log-file and language tests run under.
for spec in "en_US ISO-8859-1 en_US.ISO-8859-1" "en_US UTF-8 en_US.UTF-8" "de_DE UTF-8 de_DE.UTF-8"; do
  set -- $spec
  normalized=$(echo "$3" | tr 'A-Z' 'a-z' | sed 's/-//g')
  if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/-//g' | grep -qx "$normalized"; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" localedef -i "$1" -f "$2" "$3" || echo "warning: could not generate $3"
  fi
done
