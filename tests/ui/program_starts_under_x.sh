#!/usr/bin/env bash
# Starts the program on a private Xvfb server, waits for its window to appear, lets it run, then
# closes the window as a window manager would and expects the program to end with exit code 0.
set -u
program=$1
close_window=$2
dir=$(mktemp -d)
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$dir/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The server answers before the program is started, so that a failure to connect is its own.
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; cat "$dir/xvfb.log"; exit 1; }

"$program" >"$dir/app.log" 2>&1 &
app=$!
appeared=
for _ in $(seq 600); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Spatial Averaging"'; then
    appeared=yes
    break
  fi
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$appeared" ]; then
  echo "the program's window did not appear on $DISPLAY"
  cat "$dir/app.log"
  exit 1
fi
echo "window appeared"

sleep 1
kill -0 "$app" 2>/dev/null || { echo "the program ended by itself"; cat "$dir/app.log"; exit 1; }
# Task bars take the window's icon from _NET_WM_ICON: width, height, then the pixels.
icon=$(xprop -name "Spatial Averaging" _NET_WM_ICON 2>&1 | head -c 200)
case "$icon" in
  *"_NET_WM_ICON(CARDINAL) = "*) echo "window icon set" ;;
  *) echo "the window has no icon: $icon"; exit 1 ;;
esac
"$close_window" "Spatial Averaging" || { echo "no window to close"; exit 1; }
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "the program did not end when its window was closed"
  exit 1
fi
wait "$app"
code=$?
app=
cat "$dir/app.log"
echo "closed while running: exit code $code"
[ "$code" -eq 0 ]
