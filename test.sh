#!/usr/bin/env bash
# Builds the program, its tests and benchmarks in build-test/ and runs every test; then builds the
# tests again in build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them there, where any report fails the run; then builds for arm64 and Windows and runs those
# tests under qemu-user and wine. (./run.sh builds the program alone, in build/.)
#   ./test.sh          all of that
#   ./test.sh --cross  the arm64 and Windows builds and tests alone
set -euo pipefail
cd "$(dirname "$0")"
cross() {
  scripts/cross-test.sh arm64
  scripts/cross-test.sh windows
}
if [ "${1:-}" = --cross ]; then
  cross
  exit 0
fi
scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DSA_BUILD_TESTS=ON -DSA_BUILD_BENCHMARKS=ON
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --parallel "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSA_SANITIZE=ON \
  -DSA_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

cross
