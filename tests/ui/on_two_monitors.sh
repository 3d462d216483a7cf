#!/usr/bin/env bash
# Runs a command on a private Xvfb whose one screen xrandr splits into two monitors side by
# side, as a laptop with a second monitor: A (800 x 1000 device pixels) at scale 1 on the left,
# B (1600 x 1000) at scale 2 on its right. Needs xrandr (x11-xserver-utils); without it the
# command is skipped (exit status 77).
set -u
command -v xrandr >/dev/null || { echo "xrandr is not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT

Xvfb -displayfd 3 -noreset -screen 0 2400x1000x24 -nolisten tcp 3>"$dir/display" \
  2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$dir/display")"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; cat "$dir/xvfb.log"; exit 1; }

# Both at 96 pixels per inch (800 pixels are 211 mm); A on the server's one output.
output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
xrandr --setmonitor A 800/211x1000/264+0+0 "$output" >/dev/null &&
  xrandr --setmonitor B 1600/422x1000/264+800+0 none >/dev/null ||
  { echo "xrandr cannot set the monitors"; exit 1; }
export QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="A=1;B=2"
"$@"
