#!/usr/bin/env bash
# The program's command line, as a table: arguments and environment -> exit status, and what
# standard output and standard error must hold. None of these opens a window: --help and
# --version need no display at all, and an unknown argument is rejected before the window.
set -u
program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
failures=0

# check NAME STATUS STDOUT-PATTERN STDERR-PATTERN STDERR-LINES ENV... -- ARGS...
check() {
  local name=$1 status=$2 out_pattern=$3 err_pattern=$4 err_lines=$5
  shift 5
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  local out err code
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
    "${envs[@]}" timeout 20 "$program" "$@" 2>"$runtime/err")
  code=$?
  err=$(cat "$runtime/err")
  local lines
  lines=$(printf '%s' "$err" | grep -c '' || true)
  if [ "$code" -ne "$status" ] || ! grep -qE -- "$out_pattern" <<<"$out" ||
     ! grep -qE -- "$err_pattern" <<<"$err" || [ "$lines" -ne "$err_lines" ]; then
    echo "FAILED: $name: exit $code (expected $status)"
    echo "  stdout: $out"
    echo "  stderr ($lines lines): $err"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

check "--help, without a display" 0 '^Usage: spatial-averaging .*--help.*--version' '^$' 0 -- --help
check "--help names the environment" 0 'QT_QPA_PLATFORM.*QT_SCALE_FACTOR' '^$' 0 -- --help
check "-h" 0 '^Usage: spatial-averaging' '^$' 0 -- -h
check "--version, without a display" 0 '^spatial-averaging [0-9]+\.[0-9]+' '^$' 0 -- --version
check "--version among Qt's options" 0 '^spatial-averaging [0-9]' '^$' 0 -- -style Fusion --version
check "an unknown argument" 2 '^$' "unknown argument '--bogus'.*--help" 1 \
  QT_QPA_PLATFORM=offscreen -- --bogus
check "an unknown word after Qt's options" 2 '^$' "unknown argument 'extra'.*--help" 1 \
  QT_QPA_PLATFORM=offscreen -- -style Fusion extra
check "no display at all" 1 '^$' 'DISPLAY.*WAYLAND_DISPLAY' 1 --
check "a display that does not answer" 1 '^$' 'DISPLAY.*WAYLAND_DISPLAY' 1 DISPLAY=:193 --
check "a platform that does not exist" 1 '^$' 'QT_QPA_PLATFORM' 1 QT_QPA_PLATFORM=nosuch --

# Qt's own options keep working: the program takes them and runs until it is stopped.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
  timeout 2 "$program" -platform offscreen -style Fusion -reverse >/dev/null 2>&1
code=$?
if [ "$code" -eq 124 ]; then
  echo "ok: Qt's options are taken and the program runs"
else
  echo "FAILED: Qt's options: exit $code, expected the program to run until stopped (124)"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
