#!/usr/bin/env bash
# Configuring only the program, as the run command does, must not look for what only the tests
# and benchmarks need: any attempt to find GoogleTest, Google Benchmark or X11 fails the run.
set -eu
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cmake -S "$source" -B "$dir" -DSA_BUILD_TESTS=OFF -DSA_BUILD_BENCHMARKS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON
