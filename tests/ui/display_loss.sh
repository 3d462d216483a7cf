#!/usr/bin/env bash
# The display going away under the running program: the X server ends, or xkill ends the
# program's connection. Either way the program ends with exit status 1 and its own one line.
set -u
here=$(dirname "$0")
# shellcheck source=tests/ui/xvfb.sh
. "$here/xvfb.sh"
# shellcheck source=tests/ui/program.sh
. "$here/program.sh"
program=$1
dir=$(mktemp -d)
app=
trap 'end_program; stop_xvfb; rm -rf "$dir"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Qt says nothing of a missing runtime folder, so that the program's line stands alone.
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
failed=0

for how in server-ends xkill; do
  start_xvfb "$dir" || exit 1
  "$program" >"$dir/out" 2>"$dir/err" &
  app=$!
  window=
  for _ in $(seq 600); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Spatial Averaging"/ { print $1; exit }')
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "$how: the window did not appear"; cat "$dir/err"; exit 1; }

  if [ "$how" = xkill ]; then
    xkill -id "$window" >/dev/null
  else
    stop_xvfb
  fi
  await_end || { echo "$how: the program goes on without its display"; exit 1; }
  expected="spatial-averaging: lost the X11 display '$DISPLAY'"
  if [ "$code" -eq 1 ] && [ "$(cat "$dir/err")" = "$expected" ] && [ ! -s "$dir/out" ]; then
    echo "$how: exit status 1, \"$expected\""
  else
    echo "$how: exit status $code (expected 1), standard error:"
    cat "$dir/err"
    echo "(expected \"$expected\" alone)"
    failed=1
  fi
  stop_xvfb
done
exit "$failed"
