#!/usr/bin/env bash
# Builds the program in build/, with its manual page and changelog for an installation, and
# starts it. CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSA_BUILD_TESTS=OFF -DSA_BUILD_BENCHMARKS=OFF
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/app/spatial-averaging, but there is no display to show its window on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from a desktop session." >&2
  exit 1
fi
exec build/app/spatial-averaging
