#!/usr/bin/env bash
# Builds the least Qt this program needs for 64-bit Windows (Core, Gui, Widgets, Test; the
# windows, offscreen and minimal platforms; the Windows style) from Debian's own qt6-base
# source, with Debian's MinGW-w64 (posix threads), and installs it into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/spatial-averaging/qt-<version>-mingw-<build id>
# where the build id is a digest of how it is built (source version, compiler, configure line,
# compiler flags, toolchain file): a Qt built another way is never taken for this one. The
# host's Qt tools (moc, rcc, uic) do the generating, so the source is the host Qt's version.
# Beside the libraries it writes their corresponding source, source.tar.xz: Debian's source
# package with its patches applied, BUILD.txt with the configure line (placeholders for this
# machine's folders), the toolchain file and this script; names sorted, one time, no owner, so
# that the same source makes the same archive. No folder of this machine reaches the libraries:
# the compiler writes the source and build folders under neutral names.
# A finished install is kept and this script then does nothing. Its work folder (source, build,
# logs) lies beside the install and may be deleted once the install is complete; the Debian
# source as fetched is kept in qt6-base-<version>-download beside them, for every build id.
# Usage: build-qt-mingw.sh [--parallel N]
# It prints the install folder on standard output, and its progress on standard error.
set -euo pipefail

jobs=$(nproc)
if [ "${1:-}" = --parallel ] && [ -n "${2:-}" ]; then
  jobs=$2
fi
script=$(realpath "$0")
here=$(dirname "$script")
# shellcheck source=scripts/apt-sources.sh
source "$here/apt-sources.sh"

# First what the build needs, for the compiler's version is part of the build id.
"$here/install-deps.sh" only dpkg-dev g++-mingw-w64-x86-64-posix ninja-build cmake qt6-base-dev \
  qt6-base-dev-tools xz-utils >&2

# The host Qt's source version, read from the package of its headers, whose name every release keeps
# (its libraries' package is libqt6core6 on Debian 12, libqt6core6t64 from Debian 13 on).
version=$(dpkg-query -W -f='${source:Version}' "qt6-base-dev:$(dpkg --print-architecture)")
upstream=${version%%+*}
# The host Qt's folders, as it tells them: its prefix and its CMake packages.
host_qt=$(qtpaths6 --query QT_HOST_PREFIX)
host_qt_cmake=$(qtpaths6 --query QT_HOST_LIBS)/cmake
compiler=x86_64-w64-mingw32-g++-posix
cache=${XDG_CACHE_HOME:-$HOME/.cache}/spatial-averaging
download=$cache/qt6-base-$version-download

# What a replacement Qt must be built with too: the compiler, its thread model, its exceptions
# and the C runtime it links, read from the compiler itself.
gcc_package=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix 2>/dev/null || echo unknown)
gcc_major=$("$compiler" -dumpversion)
gcc_major=${gcc_major%%[.-]*}
threads=$("$compiler" -v 2>&1 | sed -n 's/^Thread model: //p')
exceptions=$(printf '#ifdef __SEH__\nSEH\n#else\nnot SEH\n#endif\n' |
  "$compiler" -E -P -x c++ - | tail -n 1)
runtime=$(printf '#include <_mingw.h>\n#ifdef _UCRT\nucrt\n#else\nmsvcrt\n#endif\n' |
  "$compiler" -E -P -x c++ - | tail -n 1)
toolchain_text=$(cat "$here/../cmake/mingw-toolchain.cmake")

# The configure line and the compiler's flags, with placeholders for this machine's folders:
# <source> the patched source, <build> the build folder, <prefix> the install folder and
# <toolchain> mingw-toolchain.cmake. -ffile-prefix-map (which includes -fmacro-prefix-map)
# writes the source and build folders as qtbase and build wherever the compiler writes a path.
configure_template=(
  -prefix "<prefix>" -release -shared -xplatform win32-g++ -qt-host-path "$host_qt"
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-feature-vulkan
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml
  # Debian's source lacks the wintab headers; with direct2d off qwindows.dll does not link.
  -no-feature-tabletevent -no-feature-direct2d1_1
  --
  -DCMAKE_TOOLCHAIN_FILE="<toolchain>"
  -DQT_HOST_PATH_CMAKE_DIR="$host_qt_cmake"
)
flags_template="-ffile-prefix-map=<source>=qtbase -ffile-prefix-map=<build>=build"
recipe="qt6-base $version
compiler: $compiler $gcc_package ($threads threads, $exceptions, $runtime)
flags: $flags_template
configure:$(printf ' %q' "${configure_template[@]}")
toolchain:
$toolchain_text"
build_id=$(printf '%s\n' "$recipe" | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-mingw-$build_id
work=$prefix-work
stamp=$prefix/.complete

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  echo "Qt $upstream for MinGW: complete in $prefix" >&2
  echo "$prefix"
  exit 0
fi

# The placeholders filled in for this machine.
fill() {
  local text=$1
  text=${text//<source>/$work/qtbase}
  text=${text//<build>/$work/build}
  text=${text//<prefix>/$prefix}
  printf '%s' "${text//<toolchain>/$work/mingw-toolchain.cmake}"
}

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
  local list=$apt_dir/sources/system-deb-src.sources uris suites components signed
  # Each source of binary packages gives its source packages too.
  apt_sources | while IFS=$'\t' read -r uris suites components signed; do
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uris" "$suites" "$components"
    [ -z "$signed" ] || printf 'Signed-By: %s\n' "$signed"
    echo
  done >"$list"
  [ -s "$list" ] || {
    echo "no Debian sources are configured for apt" >&2
    return 1
  }
  cat "$list"
  apt-get "${apt_options[@]}" update
}

# Debian's source package as apt fetches it (its files checked against the signed archive),
# kept for every build of this version.
download_source() {
  rm -rf "$download.part"
  mkdir -p "$download.part"
  (cd "$download.part" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$version")
  mv "$download.part" "$download"
}

# The source unpacked with Debian's patches applied (dpkg-source checks each file against the
# package's checksums), the toolchain file and the build's description.
unpack_source() {
  rm -rf "$work/qtbase"
  dpkg-source -x "$download"/qt6-base_*.dsc "$work/qtbase"
  [ -f "$work/qtbase/CMakeLists.txt" ] || {
    echo "no unpacked qt6-base source in $work/qtbase" >&2
    return 1
  }
  printf '%s\n' "$toolchain_text" >"$work/mingw-toolchain.cmake"
  cp "$script" "$work/build-qt-mingw.sh"
  cat >"$work/BUILD.txt" <<TEXT
Qt $upstream (qtbase) for 64-bit Windows, as the zip of Spatial Averaging holds it.
Source: Debian's source package qt6-base $version, its patches applied (qtbase/ here)
Compiler: $compiler of Debian's gcc-mingw-w64-x86-64-posix $gcc_package
Built with: MinGW-w64 GCC $gcc_major, $threads threads, $exceptions exceptions, the $runtime C runtime
Host tools: moc, rcc and uic of Qt $upstream, from Debian's qt6-base-dev-tools

A Qt that replaces its DLLs must be the same Qt version built the same way ("Built with").
This is how, with <source> the qtbase folder, <build> an empty folder to build in, <prefix> the
folder to install into and <toolchain> the file mingw-toolchain.cmake here:
  cd <build>
  CFLAGS='$flags_template' \\
  CXXFLAGS='$flags_template' \\
  <source>/configure$(printf ' %q' "${configure_template[@]}" | sed 's/\\\([<>]\)/\1/g')
  cmake --build <build>
  cmake --install <build>
build-qt-mingw.sh is the script that did so.
TEXT
}

# The corresponding source, reproducible: sorted names, the time of the package's last
# changelog entry, no owner, permissions as the files' own less write access for others.
archive_source() {
  local epoch top=qt6-base-$version-source
  epoch=$(dpkg-parsechangelog -l "$work/qtbase/debian/changelog" -STimestamp)
  tar --create --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    --mode=go-w --format=pax --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
    --transform="s|^|$top/|" -C "$work" qtbase BUILD.txt mingw-toolchain.cmake \
    build-qt-mingw.sh |
    # Threaded xz writes the same blocks for any number of threads above one.
    xz -6 -T"$((jobs > 1 ? jobs : 2))" >"$work/source.tar.xz"
}

configure() {
  rm -rf "$work/build"
  mkdir -p "$work/build"
  cd "$work/build"
  local arguments=() argument
  for argument in "${configure_template[@]}"; do arguments+=("$(fill "$argument")"); done
  CFLAGS=$(fill "$flags_template") CXXFLAGS=$(fill "$flags_template") \
    "$work/qtbase/configure" "${arguments[@]}"
}

build() { cmake --build "$work/build" --parallel "$jobs"; }

install_qt() {
  rm -rf "$prefix"
  cmake --install "$work/build"
  cp "$work/BUILD.txt" "$prefix/BUILD.txt"
  cp "$work/source.tar.xz" "$prefix/source.tar.xz"
}

rm -f "$stamp"
if [ ! -d "$download" ]; then
  stage sources write_sources
  stage fetch download_source
fi
stage unpack unpack_source
stage archive archive_source
stage configure configure
stage build build
stage install install_qt
# Written last: it says the install is complete, and how it was built.
printf '%s\n' "$recipe" >"$stamp"
echo "Qt $upstream for MinGW: complete in $prefix after $((SECONDS - started)) s" >&2
echo "$prefix"
