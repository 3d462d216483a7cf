#!/usr/bin/env bash
# Builds the program, its tests and benchmarks in build-test/ and runs every test; then builds the
# tests again in build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them there, and the tests of the run's thread and of the window in build-tsan/ with
# ThreadSanitizer, where any report fails the run; on Debian 12, then both of these again on Debian 13
# in a chroot (scripts/debian-chroot-test.sh); last, builds for arm64 and Windows and runs those
# tests under qemu-user and wine. (./run.sh builds the program alone, in build/.)
#   ./test.sh            all of that
#   ./test.sh --native   the release and sanitized builds and their tests alone
#   ./test.sh --debian-13  the Debian 13 chroot's tests alone
#   ./test.sh --cross    the arm64 and Windows builds and tests alone
set -euo pipefail
cd "$(dirname "$0")"
cross() {
  scripts/cross-test.sh arm64
  scripts/cross-test.sh windows
}
# A system older than Debian 13 tests on Debian 13 too.
debian_13() {
  local version
  # shellcheck source=/dev/null
  version=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
  case $version in
    debian:1[0-2]) scripts/debian-chroot-test.sh ;;
  esac
}
case "${1:-}" in
  --cross) cross; exit 0 ;;
  --debian-13) scripts/debian-chroot-test.sh; exit 0 ;;
  --native | "") ;;
  *) echo "usage: $0 [--native|--debian-13|--cross]" >&2; exit 2 ;;
esac
scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DSA_BUILD_TESTS=ON -DSA_BUILD_BENCHMARKS=ON
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --parallel "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSA_SANITIZE=ON \
  -DSA_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --parallel "$jobs"
# Qt 6.8 (Debian 13) asks the desktop portal for the colour scheme when it starts on X and, where
# no session bus answers, keeps the question's watcher to the end: a leak of Qt's own, whose
# short stacks a suppression cannot tell from the program's. The sanitized run asks no portal.
QT_NO_XDG_DESKTOP_PORTAL=1 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

# The run's thread and the window it hands its state to. Qt, built without ThreadSanitizer,
# orders its threads by means the sanitizer cannot see: tests/tsan.supp says which, line by line.
tsan_tests=(run_tests toolkit_tests window_tests close_scenarios)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSA_THREAD_SANITIZE=ON \
  -DSA_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --parallel "$jobs" --target "${tsan_tests[@]}"
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -L threads
[ "${1:-}" = --native ] && exit 0

debian_13
cross
