#!/usr/bin/env bash
# Builds a release of dochost and lays out the folder a publisher ships beside index.htm:
#
#   dist/dochost-linux-x86_64/
#     dochost            the launcher the reader starts (packaging/launcher.c): it runs on
#                        every 64-bit Linux system, says in words (and in a window) where the
#                        system is too old, and otherwise has the system's loader start the
#                        program, so that the start needs no execute bit on the medium
#     autorun.sh         starts it where the medium has no execute bits (sh autorun.sh), and
#                        says why where nothing can; desktops offer to run it from an
#                        inserted medium's top folder
#     dochost-runtime/   the program (dochost), Qt, the browser engine and every library they
#                        need that a desktop does not always have, found through the program's
#                        RPATH ($ORIGIN) and the qt.conf built into it; nothing to install, no
#                        variables
#   dist/dochost-linux-x86_64.tar.xz
#
# Then writes what the folder needs of the system, and its size, to bench/RESULTS.md, or to the
# file PACKAGE_RESULTS names (scripts/package-report.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/shell-helpers.sh
bash scripts/deps.sh --package

build=${BUILD_DIR:-build-release}
name=dochost-linux-x86_64
runtime=dochost-runtime
out=dist/$name

cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release -DDOCHOST_TESTS=OFF \
  -DDOCHOST_RUNTIME_FOLDER="$runtime" >/dev/null
cmake --build "$build" --target dochost -j"$(nproc)"

# What the system keeps: libraries every Linux desktop has, and that must match its kernel,
# its graphics hardware or its other programs. Based on the exclude list that portable
# Linux application bundles share; one name or pattern per line. Everything else is bundled.
read -r -d '' system_libraries <<'EOF' || true
# The C library and its loader: tied to the kernel and to each other, never bundled.
ld-linux-x86-64.so.2
libc.so.6
libm.so.6
libmvec.so.1
libdl.so.2
libpthread.so.0
librt.so.1
libresolv.so.2
libutil.so.1
libanl.so.1
libBrokenLocale.so.1
libthread_db.so.1
libcidn.so.1
libnss_*.so.2
# The C++ runtime: the graphics drivers (Mesa's among them) link the system's copy, and an
# older bundled one makes them fail to load.
libstdc++.so.6
libgcc_s.so.1
# OpenGL, EGL, GLX and their dispatch libraries, GBM and DRM: part of the graphics driver.
libGL.so.1
libEGL.so.1
libGLX.so.0
libGLdispatch.so.0
libOpenGL.so.0
libglapi.so.0
libgbm.so.1
libdrm.so.2
libwayland-client.so.0
# X11 and xcb client libraries: they speak to the reader's display server, and the system's
# graphics driver links them too. The xcb utility libraries (icccm, image, keysyms,
# render-util, util) are not part of them and are bundled.
libX*.so.*
libxcb.so.1
libxcb-composite.so.0
libxcb-damage.so.0
libxcb-dri2.so.0
libxcb-dri3.so.0
libxcb-glx.so.0
libxcb-present.so.0
libxcb-randr.so.0
libxcb-render.so.0
libxcb-shape.so.0
libxcb-shm.so.0
libxcb-sync.so.1
libxcb-xfixes.so.0
libxcb-xinerama.so.0
libxcb-xinput.so.0
libxcb-xkb.so.1
libxkbfile.so.1
libxshmfence.so.1
libICE.so.6
libSM.so.6
# Fonts: the system's font configuration and its renderer, with the reader's fonts.
libfontconfig.so.1
libfreetype.so.6
# Sound: must match the system's sound server.
libasound.so.2
libjack.so.0
libpipewire-0.3.so.0
# Base libraries every system has, and that the libraries above link in their system form.
libexpat.so.1
libz.so.1
libuuid.so.1
libgpg-error.so.0
libcom_err.so.2
libgmp.so.10
libusb-1.0.so.0
# Image and security libraries the engine links that every desktop has, under the same name
# on the oldest systems the folder runs on (Ubuntu 22.04, RHEL 9, Debian 12) and their later
# releases, with all the calls the engine makes: left to the system, they get its security
# fixes. The bundle would keep them at the build's versions.
# libpng 1.6: libpng16.so.16 since 2013, versioned symbols (PNG16_0); FreeType and cairo
# link it.
libpng16.so.16
# WebP 1.x: libwebp.so.7 since 1.0 (2018), libwebpdemux.so.2 and libwebpmux.so.3 since
# before; the engine's newest call (WebPFree) is in 1.1, and those systems have 1.2.0 to
# 1.2.4. The desktop's image loaders (GTK's through libtiff, Qt's) link it.
libwebp.so.7
libwebpdemux.so.2
libwebpmux.so.3
# OpenJPEG 2: libopenjp2.so.7 since 2.0 (2014); the PDF viewer's calls are all in 2.2, and
# those systems have 2.4 or 2.5. Poppler (the desktop's PDF viewers, the print filters)
# links it.
libopenjp2.so.7
# NSS and NSPR, as a whole: the system's NSS loads its cryptographic modules (softokn3,
# freebl3) from its own folder, so bundled and system parts never mix. Same names since NSS
# 3 and versioned symbols (the engine needs NSS_3.22, 2016; the loader names a missing one);
# the distributions update NSS within a release. Browsers, mail programs and poppler link it.
libnss3.so
libnssutil3.so
libsmime3.so
libssl3.so
libsoftokn3.so
libfreebl3.so
libfreeblpriv3.so
libnspr4.so
libplc4.so
libplds4.so
#
# Bundled, and so with the security fixes of the build only (a publisher ships newer ones by
# making the folder again): Qt and the browser engine themselves, and of the libraries the
# engine reads pages' content with, those no system can be relied on for under one name:
# libvpx (video: libvpx.so.6 on RHEL 9, .7 on Debian 12 and Ubuntu 22.04, a new name with
# nearly every release), libjpeg (libjpeg.so.62 on Debian and RHEL, libjpeg.so.8 on Ubuntu),
# libxml2 (libxml2.so.2 until 2.13, libxml2.so.16 since 2.14, so later systems need not
# have the old name) and libxslt, which links libxml2 and comes with it; likewise ICU,
# HarfBuzz, SQLite and the others in lib/.
EOF

# Qt's plugins the window uses: the X11 platform and its OpenGL integrations, input methods
# (compose sequences, IBus), printing through CUPS.
plugins=(
  platforms/libqxcb.so
  xcbglintegrations/libqxcb-glx-integration.so
  xcbglintegrations/libqxcb-egl-integration.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
  printsupport/libcupsprintersupport.so
)

qt_query() { /usr/lib/qt6/bin/qtpaths6 --query "$1"; }
qt_libexec=$(qt_query QT_INSTALL_LIBEXECS)
qt_plugins=$(qt_query QT_INSTALL_PLUGINS)
qt_data=$(qt_query QT_INSTALL_DATA)
qt_translations=$(qt_query QT_INSTALL_TRANSLATIONS)

is_system_library() { matches_pattern "$1" "$system_libraries"; }

rm -rf "$out" "dist/$name.tar.xz"
mkdir -p "$out/$runtime"/{lib,libexec,plugins,resources,translations}
rt=$out/$runtime

# The program is only ever read (by the loader the launcher starts it with), never executed.
install -m 644 "$build/dochost" "$rt/dochost"
install -m 755 packaging/autorun.sh "$out/autorun.sh"
cp "$qt_libexec/QtWebEngineProcess" "$rt/libexec/"
# The helper makes a locales folder beside itself when there is none: shipped (empty), it
# leaves no trace on a writable medium.
mkdir -p "$rt/libexec/locales"
for plugin in "${plugins[@]}"; do
  mkdir -p "$rt/plugins/$(dirname "$plugin")"
  cp "$qt_plugins/$plugin" "$rt/plugins/$plugin"
done
# The developer tools' pak (7.6 MB) is left out: the host offers no way to open them.
for pak in "$qt_data"/resources/qtwebengine_*.pak; do
  case "$pak" in */qtwebengine_devtools_resources.pak) continue ;; esac
  cp "$pak" "$rt/resources/"
done
cp -r "$qt_translations/qtwebengine_locales" "$rt/translations/"
# Qt's own words (the print dialog) in the languages the host speaks (app/HostText.cpp).
for locale in de fr es it pt_BR nl pl ru ja ko zh_CN zh_TW; do
  cp "$qt_translations/qtbase_$locale.qm" "$rt/translations/"
done

# Every library the executables and plugins need, found as the loader finds them here.
declare -A bundled=()
while read -r library path; do
  is_system_library "$library" && continue
  [ -n "${bundled[$library]:-}" ] && continue
  bundled[$library]=1
  cp -L "$path" "$rt/lib/$library"
done < <(elf_files "$out" | xargs -d '\n' ldd 2>/dev/null |
  awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | sort -u)

# The helper program finds Qt through a qt.conf beside it, as the executable does through
# the one built into it.
cat >"$rt/libexec/qt.conf" <<'EOF'
[Paths]
Prefix = ..
Libraries = lib
LibraryExecutables = libexec
Plugins = plugins
Data = .
Translations = translations
EOF
printf '%s\n' "$system_libraries" >"$rt/system-libraries.txt"
cat >"$rt/README.txt" <<'EOF'
This folder holds the programs and libraries dochost needs to show the documentation:
the browser engine, Qt and their resources. dochost finds it beside itself by its name.
Keep it as it is, next to the dochost program; do not rename, move or change it.
system-libraries.txt lists what it expects the system to provide.
EOF

# Strip debug information, then point every file at the bundled libraries.
while read -r file; do
  strip --strip-unneeded "$file"
  case "$file" in
    "$rt/dochost") patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$file" ;;
    "$rt/lib/"*) patchelf --force-rpath --set-rpath '$ORIGIN' "$file" ;;
    "$rt/libexec/"*) patchelf --force-rpath --set-rpath '$ORIGIN/../lib' "$file" ;;
    "$rt/plugins/"*) patchelf --force-rpath --set-rpath '$ORIGIN/../../lib' "$file" ;;
  esac
done < <(elf_files "$out")

# Older systems. Built on Debian 12, the folder would need glibc 2.36 and GLIBCXX_3.4.30 for a
# handful of symbols, each of which has an older version doing the same work: hypot and hypotf
# (2.35: a version without the old SVID error handling; same results), the C++ runtime's
# condition_variable::wait (3.4.30: the same wait, no longer noexcept, for thread cancellation,
# which neither Qt nor the engine uses), and arc4random and arc4random_buf (2.36), for which a
# bundled stand-in reads the kernel's random source where the C library has none. Those
# symbols take the version the system has; the folder then needs glibc 2.34 and GLIBCXX_3.4.29.
older_symbols=(hypot hypotf _ZNSt18condition_variable4waitERSt11unique_lockISt5mutexE
  arc4random arc4random_buf)
standin=libarc4random-standin.so.1
gcc -O2 -shared -fPIC -Wall -Wextra -Werror -Wl,-soname,$standin -o "$rt/lib/$standin" \
  packaging/arc4random.c
for file in "$rt"/lib/libcups.so.2 "$rt"/lib/libevent-2.1.so.7; do
  # Read whole first: grep -q stopping early would end objdump with SIGPIPE under pipefail.
  symbols=$(objdump -T "$file")
  grep -qE '\(GLIBC_2\.36\) +arc4random' <<<"$symbols" ||
    { echo "$file no longer uses arc4random: leave the stand-in out" >&2; exit 1; }
  patchelf --add-needed "$standin" "$file"
done
elf_files "$out" | xargs -d '\n' python3 scripts/relax-symbol-versions.py \
  "$(IFS=,; echo "${older_symbols[*]}")" >/dev/null

# The launcher, built here so that it needs only the oldest versions of the C library's
# symbols: the start code's __libc_start_main (2.34 here) takes the version the system has;
# older C libraries pass it no constructors to run, and the launcher has none.
# It is told the C library the folder needs, for systems where the loader stops at a library
# the system lacks before it checks versions.
glibc_needed=$(elf_files "$rt" | xargs -d '\n' objdump -T 2>/dev/null |
  grep -oE '\(GLIBC_[0-9.]+\)' | tr -d '()' | sed 's/^GLIBC_//' | sort -uV | tail -1)
gcc -O2 -Wall -Wextra -Werror -DDOCHOST_GLIBC_NEEDED="\"$glibc_needed\"" -o "$out/dochost" \
  packaging/launcher.c
strip --strip-unneeded "$out/dochost"
python3 scripts/relax-symbol-versions.py __libc_start_main "$out/dochost" >/dev/null
launcher_needs=$(objdump -T "$out/dochost" | { grep -oE '\(GLIBC_[0-9.]+\)' || true; } |
  tr -d '()' | sed 's/^GLIBC_//' | sort -uV | tail -1)
[ "$(printf '%s\n' "$launcher_needs" 2.17 | sort -V | tail -1)" = 2.17 ] ||
  { echo "the launcher needs glibc $launcher_needs: it must start on every system" >&2; exit 1; }

# A library that is neither bundled nor left to the system would stop the program on a
# reader's machine: none may remain.
bash scripts/check-package.sh "$out"

XZ_OPT=-T0 tar -C dist -cJf "dist/$name.tar.xz" "$name"
bash scripts/package-report.sh "$out" "dist/$name.tar.xz"
echo "Wrote $out/ and dist/$name.tar.xz"
