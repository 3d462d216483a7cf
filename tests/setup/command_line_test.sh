#!/usr/bin/env bash
# The program's command line, as a table: arguments and environment -> exit status, and what
# standard output and standard error must hold. None of these opens a window: --help and
# --version need no display at all, a usage error comes before any look for a display, and a
# display or platform that cannot be opened is named. ">FILE" among the environment sends
# standard output to FILE (/dev/full: every write fails).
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
  local envs=() stdout=
  while [ "$1" != "--" ]; do
    case $1 in
      ">"*) stdout=${1#>} ;;
      *) envs+=("$1") ;;
    esac
    shift
  done
  shift
  local out err code
  if [ -n "$stdout" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
      "${envs[@]}" timeout 20 "$program" "$@" >"$stdout" 2>"$runtime/err"
    code=$?
    out=
  else
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
      "${envs[@]}" timeout 20 "$program" "$@" 2>"$runtime/err")
    code=$?
  fi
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
check "--version after Qt's options in each documented form" 0 '^spatial-averaging [0-9]' '^$' 0 \
  -- -style=Fusion --reverse -qmljsdebugger=port:1234 -qwindowtitle --help --version
check "--version to a full disk" 1 '^$' '^spatial-averaging: write error: No space left' 1 \
  '>/dev/full' -- --version
check "--help to a full disk" 1 '^$' '^spatial-averaging: write error: No space left' 1 \
  '>/dev/full' -- --help
check "an unknown argument" 2 '^$' "unknown argument '--bogus'.*--help" 1 \
  QT_QPA_PLATFORM=offscreen -- --bogus
check "an unknown argument, without a display" 2 '^$' "unknown argument '--bogus'.*--help" 1 \
  -- --bogus
check "an unknown word after Qt's options" 2 '^$' "unknown argument 'extra'.*--help" 1 \
  QT_QPA_PLATFORM=offscreen -- -style Fusion extra
check "an unknown word after Qt's options, without a display" 2 '^$' \
  "unknown argument 'extra'.*--help" 1 -- -style Fusion extra
check "a Qt option given a value Qt does not read" 2 '^$' "unknown argument '-platform=offscreen'" 1 \
  -- -platform=offscreen
check "a Qt option without its value" 2 '^$' "option '-style' needs a value.*--help" 1 -- -style
check "no display at all" 1 '^$' 'DISPLAY.*WAYLAND_DISPLAY' 1 --
check "Qt's options, and no display at all" 1 '^$' 'DISPLAY.*WAYLAND_DISPLAY' 1 -- -style Fusion
check "an X11 display that does not answer" 1 '^$' "cannot open the X11 display ':193'\$" 1 \
  DISPLAY=:193 --
check "the X11 display -display names" 1 '^$' "cannot open the X11 display ':194'\$" 1 \
  DISPLAY=:193 -- -display :194
check "X11 named, DISPLAY not set" 1 '^$' "no X11 display is named \(DISPLAY is not set\)" 1 \
  QT_QPA_PLATFORM=xcb --
check "a Wayland display that does not answer" 1 '^$' "cannot open the Wayland display 'nosuch'" 1 \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nosuch --
check "a platform that does not exist" 1 '^$' "no Qt platform 'nosuch' \(there are: .*offscreen" 1 \
  QT_QPA_PLATFORM=nosuch --
check "-platform naming one that does not exist" 1 '^$' "no Qt platform 'nosuch'" 1 \
  -- -platform nosuch

# Qt's own options keep working: the program takes them and runs until it is stopped.
for options in "-platform offscreen -style Fusion -reverse" \
  "--platform offscreen -display :0 -geometry 100x100+0+0 -qwindowtitle x -widgetcount"; do
  # shellcheck disable=SC2086 # the options are words
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
    timeout 2 "$program" $options >/dev/null 2>&1
  code=$?
  if [ "$code" -eq 124 ]; then
    echo "ok: Qt's options are taken and the program runs: $options"
  else
    echo "FAILED: Qt's options $options: exit $code, expected the program to run until stopped (124)"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ]
