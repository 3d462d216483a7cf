#!/usr/bin/env bash
# The emulator that runs the Windows tests under wine, with a stand-in for wine: a start that
# fails before the program writes anything is tried once more, saying so, and its second status
# stands; a program that wrote something, to its output or to standard error, and failed is not
# started again; a passing one runs once, its output passed on as it is.
set -u
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$dir/bin"
cat >"$dir/bin/wine" <<FAKE
#!/bin/bash
runs=\$(cat "$dir/runs" 2>/dev/null || echo 0)
echo \$((runs + 1)) >"$dir/runs"
case "\$1" in
  silent-once) [ "\$runs" -eq 0 ] && exit 3; echo "passed"; exit 0 ;;
  silent) exit 4 ;;
  speaks) echo "[  FAILED  ] a test"; exit 1 ;;
  passes) echo "[  PASSED  ] 1 test."; exit 0 ;;
  whispers) echo "qt.qpa.plugin: no platform" >&2; exit 1 ;;
esac
FAKE
chmod +x "$dir/bin/wine"

# Program, expected status, runs and output (- for none, _ for a space), whether the retry is
# told.
while read -r program status runs output told; do
  rm -f "$dir/runs"
  PATH="$dir/bin:$PATH" "$script" "$program" >"$dir/out" 2>"$dir/err"
  got=$?
  [ "$got" -eq "$status" ] || fail "$program: status $got, not $status"
  [ "$(cat "$dir/runs")" -eq "$runs" ] || fail "$program: $(cat "$dir/runs") runs, not $runs"
  [ "$output" = - ] && output=
  [ "$(tr -d '\n' <"$dir/out")" = "${output//_/ }" ] || fail "$program: wrote '$(cat "$dir/out")'"
  if [ "$told" = yes ]; then
    grep -q "before the program wrote anything" "$dir/err" || fail "$program: retry not told"
  else
    [ ! -s "$dir/err" ] || fail "$program: said '$(cat "$dir/err")'"
  fi
done <<'CASES'
silent-once 0 2 passed yes
silent 4 2 - yes
speaks 1 1 [__FAILED__]_a_test no
passes 0 1 [__PASSED__]_1_test. no
CASES
# A program that wrote to standard error alone, as Qt does, has spoken: its status stands, and
# what it wrote passes on as it is, there.
rm -f "$dir/runs"
PATH="$dir/bin:$PATH" "$script" whispers >"$dir/out" 2>"$dir/err"
got=$?
[ "$got" -eq 1 ] || fail "whispers: status $got, not 1"
[ "$(cat "$dir/runs")" -eq 1 ] || fail "whispers: started $(cat "$dir/runs") times, not once"
[ ! -s "$dir/out" ] || fail "whispers: wrote '$(cat "$dir/out")' to standard output"
[ "$(cat "$dir/err")" = "qt.qpa.plugin: no platform" ] || fail "whispers: said '$(cat "$dir/err")'"
echo "PASS"
