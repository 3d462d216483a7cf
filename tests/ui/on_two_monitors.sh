#!/usr/bin/env bash
# Runs a command on a private Xvfb whose one screen xrandr splits into two monitors side by
# side, as a laptop with a second monitor: A at scale 1 on the left, as wide as the window and
# tall enough for it at scale 2 (800 x 1000 device pixels for the window of 800 x 472), and B at
# scale 2 on its right, twice as wide (1600 x 1000). DESIGN is a program that prints the window's
# width and height as the design has them. Needs xrandr (x11-xserver-utils); without it the
# command is skipped (exit status 77).
#   on_two_monitors.sh DESIGN COMMAND...
set -u
read -r window_width window_height < <("$1") || { echo "$1 names no window size"; exit 1; }
shift
width=$window_width
height=$((2 * window_height + 56))
command -v xrandr >/dev/null || { echo "xrandr is not installed: skipped"; exit 77; }
# shellcheck source=tests/ui/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
dir=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb "$dir" "$((3 * width))x${height}x24" || exit 1
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

# Both at 96 pixels per inch (millimetres = pixels x 25.4 / 96); A on the server's one output.
mm() { echo $(($1 * 254 / 960)); }
output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
if ! xrandr --setmonitor A "$width/$(mm "$width")x$height/$(mm "$height")+0+0" "$output" \
  >/dev/null ||
  ! xrandr --setmonitor B "$((2 * width))/$((2 * $(mm "$width")))x$height/$(mm "$height")+$width+0" \
    none >/dev/null; then
  echo "xrandr cannot set the monitors"
  exit 1
fi
export QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="A=1;B=2"
"$@"
