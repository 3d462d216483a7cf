#!/usr/bin/env bash
# Starts the program on a private Xvfb server and waits for its window to appear; then closes
# the server and checks that the program was still running until then.
set -u
program=$1
dir=$(mktemp -d)
trap 'kill "$app" "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$dir/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$program" >"$dir/app.log" 2>&1 &
app=$!
for _ in $(seq 150); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Spatial Averaging"'; then
    sleep 0.5
    if kill -0 "$app" 2>/dev/null; then
      echo "window appeared"
      exit 0
    fi
    break
  fi
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
echo "the program's window did not appear"
cat "$dir/app.log"
exit 1
