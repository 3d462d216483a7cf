#!/usr/bin/env bash
# An argument the program does not know, as a file dropped on it gives, under wine on the
# windows platform of a private Xvfb server:
# - started as Explorer starts it, with no console and no standard output or error, the program
#   shows its one error line in a message box "Spatial Averaging", and once the box is closed
#   ends with exit status 2;
# - started with standard error open, it writes the same line there, shows no box and ends with
#   exit status 2.
#   usage_box_under_wine.sh PROGRAM.exe PROBE.exe WINE_RUN [--dll-dir DIR]...
# SA_SCREENSHOT, when set, names a file for a picture of the screen with the box on it.
set -u
# shellcheck source=tests/ui/wine_test.sh
. "$(dirname "$0")/../ui/wine_test.sh"
program=$target
fail() {
  echo "FAIL: $*"
  exit 1
}

dropped='C:\users\Public\a picture.png'
expected="spatial-averaging: unknown argument '$dropped'; see spatial-averaging --help"

# With standard error open, a bound for a box that would wait for a click.
timeout 60 "$runner" "${dll_dirs[@]}" "$program" "$dropped" >"$dir/out" 2>"$dir/err"
code=$?
[ "$code" -ne 124 ] || fail "with standard error open, the program waited (for a box?)"
[ "$code" -eq 2 ] || fail "with standard error open: exit status $code, not 2"
# Windows' C runtime ends the line with CR LF.
tr -d '\r' <"$dir/err" | grep -qxF "$expected" || fail "with standard error open, it said: $(cat "$dir/err")"

# As Explorer starts it.
"$runner" "${dll_dirs[@]}" "$probe" start "Z:${program//\//\\}" "$dropped" >"$dir/status" 2>&1 &
app=$!
text=$("$runner" "$probe" text "Spatial Averaging") || fail "no box appeared: $(cat "$dir/status")"
[ -n "${SA_SCREENSHOT:-}" ] && import -window root "$SA_SCREENSHOT" 2>/dev/null
grep -qxF "$expected" <<<"$(tr -d '\r' <<<"$text")" || fail "the box says: $text"
echo "the box says: $expected"
"$runner" "$probe" close "Spatial Averaging" || fail "no box to close"
wait "$app"
app=
status=$(tr -d '\r' <"$dir/status")
[ "$status" = 2 ] || fail "once the box was closed: exit status '$status', not 2"
echo "PASS"
