#!/usr/bin/env bash
# The display going away under the running program: the X server ends, or xkill ends the
# program's connection. Either way the program ends with exit status 1 and its own one line.
set -u
program=$1
dir=$(mktemp -d)
app=
xvfb=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Qt says nothing of a missing runtime folder, so that the program's line stands alone.
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
failed=0

for how in server-ends xkill; do
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" \
    2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 300); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
  export DISPLAY=":$(cat "$dir/display")"
  : >"$dir/display"
  for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; exit 1; }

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
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=
  fi
  for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then
    echo "$how: the program goes on without its display"
    exit 1
  fi
  wait "$app"
  code=$?
  app=
  expected="spatial-averaging: lost the X11 display '$DISPLAY'"
  if [ "$code" -eq 1 ] && [ "$(cat "$dir/err")" = "$expected" ] && [ ! -s "$dir/out" ]; then
    echo "$how: exit status 1, \"$expected\""
  else
    echo "$how: exit status $code (expected 1), standard error:"
    cat "$dir/err"
    echo "(expected \"$expected\" alone)"
    failed=1
  fi
  [ -n "$xvfb" ] && { kill "$xvfb"; wait "$xvfb" 2>/dev/null; xvfb=; }
done
exit "$failed"
