#!/usr/bin/env bash
# Builds the least Qt this program needs for 64-bit Windows (Core, Gui, Widgets, Test; the
# windows, offscreen and minimal platforms; the windowsvista style) from Debian's own qt6-base
# source, with Debian's MinGW-w64 (posix threads), and installs it into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/spatial-averaging/qt-<version>-mingw
# The host's Qt tools (moc, rcc, uic) do the generating, so the source is the host Qt's version.
# A finished install is kept and this script then does nothing. Its work folder (source, build,
# logs) lies beside the install and may be deleted once the install is complete.
# Usage: build-qt-mingw.sh [--parallel N]
# It prints the install folder on standard output, and its progress on standard error.
set -euo pipefail

jobs=$(nproc)
if [ "${1:-}" = --parallel ] && [ -n "${2:-}" ]; then
  jobs=$2
fi

version=$(dpkg-query -W -f='${source:Version}' libqt6core6:amd64 2>/dev/null ||
  dpkg-query -W -f='${source:Version}' libqt6core6)
upstream=${version%%+*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/spatial-averaging
prefix=$cache/qt-$upstream-mingw
work=$cache/qt-$upstream-mingw-work
stamp=$prefix/.complete
recipe="qt6-base $version"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  echo "Qt $upstream for MinGW: complete in $prefix" >&2
  echo "$prefix"
  exit 0
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
needed=()
for package in dpkg-dev g++-mingw-w64-x86-64-posix ninja-build cmake qt6-base-dev \
  qt6-base-dev-tools; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package:amd64" 2>/dev/null ||
    dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || needed+=("$package")
done
if [ ${#needed[@]} -gt 0 ]; then
  echo "Installing: ${needed[*]}" >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${needed[@]}" >&2
fi

mkdir -p "$work/logs"
started=$SECONDS
# Runs one stage with its output in a log; says which stage failed and where its log is.
stage() {
  local name=$1
  shift
  local log=$work/logs/$name.log
  local begun=$SECONDS
  echo "Qt $upstream for MinGW: $name (log: $log)" >&2
  local status
  # A subshell with errexit of its own, so that any failing command ends the stage.
  set +e
  (
    set -e
    "$@"
  ) >"$log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "Qt $upstream for MinGW: stage '$name' failed; see $log" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  echo "Qt $upstream for MinGW: $name done in $((SECONDS - begun)) s" >&2
}

# A private source list for apt: deb-src entries for the URIs and suites that this system's own
# Debian sources name, with their own lists and cache, so the system's apt set-up stays as it is.
apt_dir=$work/apt
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User=root)
write_sources() {
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local list=$apt_dir/sources/system-deb-src.sources
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Each stanza that gives binary packages gives its source packages too.
    awk '
      function flush() {
        if (uris != "" && suites != "" && types ~ /(^| )deb( |$)/) {
          print "Types: deb-src"; print "URIs: " uris; print "Suites: " suites
          print "Components: " (components == "" ? "main" : components)
          if (signed != "") print "Signed-By: " signed
          print ""
        }
        types = uris = suites = components = signed = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { key = $1; sub(/:$/, "", key); value = $0; sub(/^[^:]*:[ \t]*/, "", value) }
      key == "Types" { types = value }
      key == "URIs" { uris = value }
      key == "Suites" { suites = value }
      key == "Components" { components = value }
      key == "Signed-By" { signed = value }
      key == "Enabled" && value == "no" { types = "" }
      END { flush() }
    ' "$file" >>"$list"
  done
  if [ -f /etc/apt/sources.list ]; then
    # One-line entries: "deb [options] URI suite components" becomes the same deb-src line.
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' /etc/apt/sources.list \
      >"$apt_dir/sources/system-deb-src.list"
  fi
  grep -q . "$list" "$apt_dir/sources/system-deb-src.list" 2>/dev/null || {
    echo "no Debian sources are configured in /etc/apt" >&2
    return 1
  }
  cat "$apt_dir/sources/"*
  apt-get "${apt_options[@]}" update
}

# fetch_source PACKAGE VERSION LINK: unpacks Debian's source package and links it as LINK.
fetch_source() {
  local package=$1 wanted=$2 link=$work/$3
  rm -rf "$work/source-$package"
  mkdir -p "$work/source-$package"
  (cd "$work/source-$package" && apt-get "${apt_options[@]}" source "$package=$wanted")
  local unpacked
  unpacked=$(find "$work/source-$package" -mindepth 1 -maxdepth 1 -type d -name "$package-*")
  [ -f "$unpacked/CMakeLists.txt" ] || {
    echo "no unpacked $package source in $work/source-$package" >&2
    return 1
  }
  ln -sfn "$unpacked" "$link"
}

write_toolchain() {
  cat >"$work/mingw-toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# The configure line; it is also written beside the install, for the zip's source note.
configure_line=(
  -prefix "$prefix" -release -shared -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-feature-vulkan
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml
  # Debian's source lacks the wintab headers; with direct2d off qwindows.dll does not link.
  -no-feature-tabletevent -no-feature-direct2d1_1
  --
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw-toolchain.cmake"
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
configure() {
  write_toolchain
  rm -rf "$work/build"
  mkdir -p "$work/build"
  cd "$work/build"
  "$work/qtbase/configure" "${configure_line[@]}"
}

build() { cmake --build "$work/build" --parallel "$jobs"; }

install_qt() {
  rm -rf "$prefix"
  cmake --install "$work/build"
  {
    echo "Qt $upstream (qtbase), built from Debian's source package qt6-base $version"
    echo "(apt-get source qt6-base=$version) with Debian's g++-mingw-w64-x86-64-posix."
    echo "Configured with:"
    printf '  configure'
    printf ' %q' "${configure_line[@]}" | sed "s|$work/mingw-toolchain.cmake|mingw-toolchain.cmake|"
    echo
    echo "mingw-toolchain.cmake:"
    sed 's/^/  /' "$work/mingw-toolchain.cmake"
  } >"$prefix/SOURCE.txt"
  cp "$work/qtbase/LICENSES/LGPL-3.0-only.txt" "$prefix/LICENSE.LGPL3" 2>/dev/null ||
    cp /usr/share/common-licenses/LGPL-3 "$prefix/LICENSE.LGPL3"
  cp "$work/qtbase/LICENSES/GPL-3.0-only.txt" "$prefix/LICENSE.GPL3" 2>/dev/null ||
    cp /usr/share/common-licenses/GPL-3 "$prefix/LICENSE.GPL3"
}

rm -f "$stamp"
stage sources write_sources
stage fetch fetch_source qt6-base "$version" qtbase
stage configure configure
stage build build
stage install install_qt
# Written last: it says the install is complete, and from which source.
echo "$recipe" >"$stamp"
echo "Qt $upstream for MinGW: complete in $prefix after $((SECONDS - started)) s" >&2
echo "$prefix"
