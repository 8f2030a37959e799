#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing dochost need, when missing,
# and generates the locales the tests use. Safe to run again.
#   deps.sh            the Linux build, its tests and the run command
#   deps.sh --windows  also the Windows cross builds (64- and 32-bit), Wine, which runs their
#                      tests, and the WebView2 SDK (restored with dotnet, outside the tree)
#   deps.sh --bench    also Chromium, to compare with, and the X11 headers the benchmark uses
#   deps.sh --package  also what scripts/package.sh and its clean-system test use
# Options can be combined.
set -euo pipefail
# The test command installs everything once and says so to the scripts it runs.
[ -n "${DOCHOST_DEPS_DONE:-}" ] && exit 0

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  qt6-pdf-dev
  libicu-dev libgtest-dev libbenchmark-dev
  libmodest-dev libsqlite3-dev zlib1g-dev
  locales xvfb xauth x11-utils imagemagick fonts-dejavu-core openbox wmctrl libxcb1-dev
  clang libclang-rt-14-dev llvm
  # Qt's own translations (the print dialog in the reader's language); reading printed PDF
  # files back (pdftotext, pdfinfo, pdftoppm); the accessibility bus and its Python client,
  # through which a screen reader sees the window, and keys typed into a virtual display.
  qt6-translations-l10n poppler-utils at-spi2-core python3-pyatspi dbus xdotool
)
# Locales the log-file and language tests run under: "source charmap name".
locales=("en_US ISO-8859-1 en_US.ISO-8859-1" "en_US UTF-8 en_US.UTF-8" "de_DE UTF-8 de_DE.UTF-8")
windows=0
for option in "$@"; do
  case "$option" in
    --bench) packages+=(chromium libx11-dev) ;;
    --windows)
      windows=1
      # The -posix compilers for 64- and 32-bit Windows (GoogleTest needs their thread model);
      # GoogleTest's sources, built for Windows; Wine for 64-bit programs and, from the i386
      # architecture, for 32-bit ones (without it Wine ends a 32-bit program at once, exit 0).
      packages+=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest
        wine wine64 wine32:i386)
      # Wine takes the display language and the ANSI code page from the POSIX locale, and
      # only from one that is generated.
      locales+=("zh_TW UTF-8 zh_TW.UTF-8" "cy_GB UTF-8 cy_GB.UTF-8")
      ;;
    --package)
      # Laying out the folder (qtpaths6, patchelf, xz); a minimal Debian root to run it in,
      # entered without root rights (debootstrap, bubblewrap); reading its window from outside
      # (xdotool); a read-only medium to start it from (e2fsprogs), DVD images (xorriso).
      packages+=(qt6-base-dev-tools patchelf xz-utils binutils debootstrap bubblewrap xdotool
        e2fsprogs xorriso)
      ;;
    *)
      echo "deps.sh: unknown option $option" >&2
      exit 2
      ;;
  esac
done
# wine32:i386 needs the architecture before the package lists are read.
if ((windows)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (32-bit Wine)"
  if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture i386
  else sudo dpkg --add-architecture i386; fi
fi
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

for entry in "${locales[@]}"; do
  set -- $entry
  normalized=$(echo "$3" | tr 'A-Z' 'a-z' | sed 's/-//g')
  if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/-//g' | grep -qx "$normalized"; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" localedef -i "$1" -f "$2" "$3" || echo "warning: could not generate $3"
  fi
done

# The WebView2 SDK's headers for the Windows builds: the version cmake/WebView2Sdk.cmake pins,
# restored by the .NET SDK's own client from NuGet into the cache folder that CMake looks in,
# outside the source tree. A small generated project asks for the package and nothing else.
if ((windows)); then
  version=$(sed -n 's/^set(DOCHOST_WEBVIEW2_SDK_VERSION \([0-9.]*\))$/\1/p' \
    "$(dirname "$0")/../cmake/WebView2Sdk.cmake")
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/dochost
  if [ ! -f "$cache/nuget/microsoft.web.webview2/$version/build/native/include/WebView2.h" ]; then
    if ! command -v dotnet >/dev/null; then
      echo "deps.sh: no dotnet (the .NET SDK) to restore the WebView2 SDK $version with" >&2
      exit 1
    fi
    echo "Restoring the WebView2 SDK $version"
    mkdir -p "$cache/webview2-restore"
    cat >"$cache/webview2-restore/webview2-sdk.proj" <<EOF
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <TargetFramework>net\$(BundledNETCoreAppTargetFrameworkVersion)</TargetFramework>
  </PropertyGroup>
  <ItemGroup>
    <PackageDownload Include="Microsoft.Web.WebView2" Version="[$version]" />
  </ItemGroup>
</Project>
EOF
    if ! DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 dotnet restore \
      "$cache/webview2-restore/webview2-sdk.proj" --packages "$cache/nuget" \
      >"$cache/webview2-restore/restore.log" 2>&1; then
      echo "deps.sh: dotnet restore could not get Microsoft.Web.WebView2 $version from NuGet" \
        "($cache/webview2-restore/restore.log says why)" >&2
      exit 1
    fi
  fi
fi
