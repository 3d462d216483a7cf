#!/usr/bin/env bash
# Builds and tests the program for another target, on this Debian x86-64 machine:
#   arm64    everything, with Debian's arm64 cross compiler and arm64 Qt 6 and GoogleTest as
#            multiarch packages; the tests run under qemu-user on the offscreen platform;
#   windows  the core and its tests, with Debian's MinGW-w64 (posix threads) and GoogleTest
#            built from Debian's source package; the tests run under wine.
# Each installs what it lacks first, as root or with sudo. Build folders: build-arm64/ and
# build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
install() {
  scripts/install-deps.sh only "$@"
}

arm64() {
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  fi
  install g++-aarch64-linux-gnu qemu-user qt6-base-dev qt6-base-dev:arm64 \
    qt6-qpa-plugins:arm64 libqt6svg6:arm64 libgtest-dev:arm64 libx11-dev:arm64
  cmake -S . -B build-arm64 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DSA_BUILD_BENCHMARKS=OFF
  cmake --build build-arm64 --parallel "$jobs"
  # Left out under emulation: the tests of the real program on an X server or an AT-SPI bus,
  # which start host programs around it (program_starts_under_x, screen_reader_view,
  # window_tests.ActiveAccessibility), the package and set-up scripts, which test this machine's
  # tools, and the soaks, which take minutes under qemu.
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-arm64 --output-on-failure --parallel "$jobs" \
    -E '^(program_starts_under_x|screen_reader_view|window_tests\.ActiveAccessibility|command_line)$' \
    -LE 'soak|setup|package'
}

windows() {
  install g++-mingw-w64-x86-64-posix wine wine64 googletest
  local gtest=build-windows/googletest
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install"
  cmake --build "$gtest/build" --parallel "$jobs"
  cmake --install "$gtest/build" >/dev/null
  # wine keeps its prefix here, away from the user's own.
  export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
  # Its first start makes the prefix, which takes longer than finding a program's tests may.
  wineboot --init >/dev/null 2>&1 || true
  cmake -S . -B build-windows/project -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/x86_64-w64-mingw32.cmake" \
    -DGTest_DIR="$PWD/$gtest/install/lib/cmake/GTest" \
    -DSA_BUILD_UI=OFF -DSA_BUILD_BENCHMARKS=OFF
  cmake --build build-windows/project --parallel "$jobs"
  ctest --test-dir build-windows/project --output-on-failure --parallel "$jobs" -LE setup
}

case "${1:-}" in
  arm64) arm64 ;;
  windows) windows ;;
  *)
    echo "usage: $0 arm64|windows" >&2
    exit 2
    ;;
esac
