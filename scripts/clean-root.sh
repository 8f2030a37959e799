#!/usr/bin/env bash
# Makes (once, then keeps) a minimal Debian root with only what every Linux desktop has:
# the X11 and xcb client libraries, the OpenGL/EGL dispatch libraries, GBM and DRM, ALSA,
# fontconfig with one font family, the keyboard data, zlib and expat, and the image and
# security libraries the folder leaves to the system (libpng, WebP, OpenJPEG, NSS; see
# package.sh). No Qt, no ICU. Prints the root's path. The shipped folder must run in it.
#   clean-root.sh [SUITE]    bookworm (Debian 12, the default) or bullseye (Debian 11)
# Each root is kept in its own folder, named by the suite and the package list it was made
# with, so a changed list makes a new root and the old ones can be removed.
set -euo pipefail

baseline=(
  # X11 and xcb client libraries
  libx11-6 libx11-xcb1 libxau6 libxdmcp6 libxext6 libxrender1 libxfixes3 libxdamage1
  libxcomposite1 libxrandr2 libxtst6 libxi6 libxkbfile1 libice6 libsm6
  libxcb1 libxcb-glx0 libxcb-randr0 libxcb-render0 libxcb-shape0 libxcb-shm0 libxcb-sync1
  libxcb-xfixes0 libxcb-xkb1
  # OpenGL, EGL and GLX dispatch, GBM, DRM
  libgl1 libegl1 libopengl0 libglx0 libgbm1 libdrm2
  # sound, fonts, keyboard layouts, base libraries
  libasound2 libfontconfig1 fonts-dejavu-core xkb-data zlib1g libexpat1
  # the image and security libraries package.sh leaves to the system
  libpng16-16 libwebpdemux2 libwebpmux3 libopenjp2-7 libnss3 libnspr4
)
suite=${1:-bookworm}
# WebP's main library took a new name with its interface of 1.0 (libwebp.so.7); Debian 11
# still has the one before it.
case "$suite" in
  bullseye) baseline+=(libwebp6) ;;
  *) baseline+=(libwebp7) ;;
esac
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${CLEAN_ROOT_CACHE:-/var/cache/dochost-clean-root}
key=$(printf '%s\n' "$suite" "${baseline[@]}" | sha256sum | cut -c1-16)
root=$cache/$suite-$key

if [ ! -f "$root/.complete" ]; then
  mkdir -p "$cache"
  rm -rf "$root.partial"
  echo "Making a clean $suite root in $root (once; kept for later runs)" >&2
  include=$(IFS=,; echo "${baseline[*]}")
  debootstrap --variant=minbase --include="$include" "$suite" "$root.partial" "$mirror" \
    >"$cache/debootstrap-$suite.log" 2>&1 || {
    tail -20 "$cache/debootstrap-$suite.log" >&2
    exit 1
  }
  # A reader's account, and room for an xdg-open stand-in the test puts on PATH.
  chroot "$root.partial" useradd --uid 1000 --create-home reader
  rm -rf "$root.partial/var/cache/apt/archives/"*.deb
  touch "$root.partial/.complete"
  rm -rf "$root"
  mv "$root.partial" "$root"
fi
echo "$root"
