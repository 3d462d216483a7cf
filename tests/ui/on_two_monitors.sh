#!/usr/bin/env bash
# Runs a command on a private Xvfb whose one screen xrandr splits into two monitors side by
# side, as a laptop with a second monitor: A (800 x 1000 device pixels) at scale 1 on the left,
# B (1600 x 1000) at scale 2 on its right. Needs xrandr (x11-xserver-utils); without it the
# command is skipped (exit status 77).
set -u
command -v xrandr >/dev/null || { echo "xrandr is not installed: skipped"; exit 77; }
# shellcheck source=tests/ui/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
dir=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb "$dir" 2400x1000x24 || exit 1
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

# Both at 96 pixels per inch (800 pixels are 211 mm); A on the server's one output.
output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
if ! xrandr --setmonitor A 800/211x1000/264+0+0 "$output" >/dev/null ||
  ! xrandr --setmonitor B 1600/422x1000/264+800+0 none >/dev/null; then
  echo "xrandr cannot set the monitors"
  exit 1
fi
export QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="A=1;B=2"
"$@"
