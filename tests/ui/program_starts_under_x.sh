#!/usr/bin/env bash
# Starts the program on a private Xvfb server, waits for its window to appear and its picture to
# change, then closes the window as a window manager would, while the run goes on, and expects
# the program to end with exit code 0.
set -u
here=$(dirname "$0")
# shellcheck source=tests/ui/xvfb.sh
. "$here/xvfb.sh"
# shellcheck source=tests/ui/program.sh
. "$here/program.sh"
program=$1
close_window=$2
dir=$(mktemp -d)
app=
trap 'end_program; stop_xvfb; rm -rf "$dir"' EXIT

start_xvfb "$dir" || exit 1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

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

# The run goes: the window's picture changes twice (once it may change from what the server
# showed before the first frame to the set-up). xwd is in Debian's x11-apps.
command -v xwd >/dev/null || { echo "no xwd to read the window's picture with"; exit 1; }
picture() { xwd -silent -name "Spatial Averaging" 2>/dev/null | md5sum; }
empty=$(md5sum </dev/null)
last=$empty
changes=0
running=
for _ in $(seq 600); do
  kill -0 "$app" 2>/dev/null || break
  now=$(picture)
  if [ "$now" != "$last" ]; then
    [ "$last" != "$empty" ] && changes=$((changes + 1))
    last=$now
  fi
  [ "$changes" -ge 2 ] && { running=yes; break; }
  sleep 0.1
done
if [ -z "$running" ]; then
  kill -0 "$app" 2>/dev/null && echo "the window's picture does not change" ||
    echo "the program ended by itself"
  cat "$dir/app.log"
  exit 1
fi
echo "the run goes"
# Task bars take the window's icon from _NET_WM_ICON: width, height, then the pixels.
icon=$(xprop -name "Spatial Averaging" _NET_WM_ICON 2>&1 | head -c 200)
case "$icon" in
  *"_NET_WM_ICON(CARDINAL) = "*) echo "window icon set" ;;
  *) echo "the window has no icon: $icon"; exit 1 ;;
esac
close_and_wait "$dir/app.log" "$close_window" "Spatial Averaging"
