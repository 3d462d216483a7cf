#!/usr/bin/env bash
# Builds and tests the program for another target, on this Debian x86-64 machine:
#   arm64    everything, with Debian's arm64 cross compiler and arm64 Qt 6 and GoogleTest as
#            multiarch packages; the tests run under qemu-user on the offscreen platform;
#   windows  everything, with Debian's MinGW-w64 (posix threads), Qt built from Debian's source
#            by scripts/build-qt-mingw.sh (once; it keeps it in a cache) and GoogleTest built
#            from Debian's source package; the tests run under wine, offscreen and, for the real
#            program and the zip for Windows users, on the windows platform of an Xvfb server.
#            The zip: build-windows/spatial-averaging-<version>-windows-x86_64.zip, and beside
#            it the corresponding source of its Qt, spatial-averaging-<version>-qt-source.tar.xz.
# Each installs what it lacks first, as root or with sudo. Build folders: build-arm64/ and
# build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# shellcheck source=scripts/as-root.sh
source scripts/as-root.sh
# shellcheck source=tests/ui/xvfb.sh
source tests/ui/xvfb.sh
install() {
  scripts/install-deps.sh only "$@"
}
# This machine's Qt, whose tools (moc, rcc, uic) generate the code of a cross build: its
# folders, as it tells them.
host_qt() {
  echo "-DQT_HOST_PATH=$(qtpaths6 --query QT_HOST_PREFIX)"
  echo "-DQT_HOST_PATH_CMAKE_DIR=$(qtpaths6 --query QT_HOST_LIBS)/cmake"
}

arm64() {
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    as_root dpkg --add-architecture arm64
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  fi
  install g++-aarch64-linux-gnu qemu-user qt6-base-dev qt6-base-dev:arm64 \
    qt6-qpa-plugins:arm64 'qt6-svg-plugins:arm64|libqt6svg6:arm64' libgtest-dev:arm64 \
    libx11-dev:arm64
  local host
  mapfile -t host < <(host_qt)
  cmake -S . -B build-arm64 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" "${host[@]}" \
    -DSA_BUILD_BENCHMARKS=OFF
  cmake --build build-arm64 --parallel "$jobs"
  # Left out under emulation: the tests of the real program on an X server or an AT-SPI bus,
  # which start host programs around it (program_starts_under_x, screen_reader_view and _pace,
  # window_tests.ActiveAccessibility), the package and set-up scripts, which test this machine's
  # tools, and the soaks, which take minutes under qemu.
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-arm64 --output-on-failure --parallel "$jobs" \
    -E '^(program_starts_under_x|screen_reader_view|screen_reader_pace|window_tests\.ActiveAccessibility|command_line)$' \
    -LE 'soak|setup|package'
}

windows() {
  install g++-mingw-w64-x86-64-posix wine wine64 googletest xvfb x11-utils imagemagick unzip \
    librsvg2-bin icoutils dpkg-dev ninja-build
  local qt host
  qt=$(scripts/build-qt-mingw.sh --parallel "$jobs")
  mapfile -t host < <(host_qt)
  local gtest=build-windows/googletest gtest_source
  # GoogleTest with the runtime as DLLs, as the Qt DLLs that the UI tests load have it, from the
  # source that Debian's package googletest holds.
  gtest_source=$(dpkg -L googletest | grep '/googletest/googletest/CMakeLists.txt$')
  cmake -S "${gtest_source%/googletest/CMakeLists.txt}" -B "$gtest/build" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" \
    -DSA_MINGW_SHARED_RUNTIME=ON
  cmake --build "$gtest/build" --parallel "$jobs"
  cmake --install "$gtest/build" >/dev/null
  # wine keeps its prefix here, away from the user's own.
  export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  # One wine server for the whole run, started before any other (one that is left running
  # refuses the start): a server that each program starts anew for itself has failed a test on
  # a loaded machine.
  wineserver -k 2>/dev/null || true
  # Its desktop, which the first program starts, gets the display that program has: without
  # one, no later program could open a window on its own Xvfb. So the session has one too.
  xvfb_dir=$(mktemp -d)
  trap 'wineserver -k 2>/dev/null || true; stop_xvfb; rm -rf "$xvfb_dir"' EXIT
  start_xvfb "$xvfb_dir" >&2 || {
    echo "cross-test.sh: the X server for wine did not start" >&2
    exit 1
  }
  wineserver -p
  # Its first start makes the prefix, which takes longer than finding a program's tests may.
  wineboot --init >/dev/null 2>&1 || true
  cmake -S . -B build-windows/project -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" -DSA_MINGW_SHARED_RUNTIME=ON \
    -DCMAKE_FIND_ROOT_PATH="$qt;$PWD/$gtest/install" -DCMAKE_PREFIX_PATH="$qt" \
    -DQt6_DIR="$qt/lib/cmake/Qt6" "${host[@]}" \
    -DGTest_DIR="$PWD/$gtest/install/lib/cmake/GTest" -DSA_BUILD_BENCHMARKS=ON
  cmake --build build-windows/project --parallel "$jobs"
  # The zip, and beside it the source of the Qt it holds.
  cp build-windows/project/spatial-averaging-*-windows-x86_64.zip \
    build-windows/project/spatial-averaging-*-qt-source.tar.xz build-windows/
  # Left out under wine: the tests of this machine's tools (the package and set-up scripts, the
  # command line through a shell script that starts the program as a Linux one), those that need
  # an AT-SPI bus (screen_reader_view and _pace, window_tests.ActiveAccessibility), and the soaks,
  # which take minutes under wine.
  ctest --test-dir build-windows/project --output-on-failure --parallel "$jobs" \
    -E '^(screen_reader_view|screen_reader_pace|window_tests\.ActiveAccessibility|command_line)$' \
    -LE 'soak|setup|package'
}

case "${1:-}" in
  arm64) arm64 ;;
  windows) windows ;;
  *)
    echo "usage: $0 arm64|windows" >&2
    exit 2
    ;;
esac
