#!/usr/bin/env bash
# The program's window as a compositor at a fractional scale shows it: mutter, GNOME's
# compositor, in its headless mode, with one virtual monitor set to scales 1.25, 1.5 and 1.75,
# where Qt paints at the compositor's fractional scale and draws the title bar itself (mutter
# draws none for Wayland clients): GNOME's look where the desktop says it is GNOME, Qt's own
# elsewhere. At each scale and under each title bar, once the run is two steps on, frames of the
# monitor from mutter's screen cast show every device pixel of the client area painted, and
# every device pixel of the panel's inside the cell under its centre, as the picture is then
# (fractional_screen_check.py).
#   under_fractional_compositor.sh PROGRAM
# Skipped (exit code 77) where mutter sets no monitor's scale from the command line (gdctl,
# mutter 48 and later: Debian 12's mutter 43 has none) or the screen cast's parts are missing.
set -u
if [ "${1:-}" != --in-session ]; then
  program=$1
  skip() {
    echo "under_fractional_compositor: skipped: $*"
    exit 77
  }
  for command in mutter gdctl pipewire pw-cli wireplumber dbus-run-session dbus-send python3; do
    command -v "$command" >/dev/null 2>&1 || skip "no $command here"
  done
  python3 -c '
import gi
gi.require_version("Gst", "1.0")
from gi.repository import Gst
import numpy, pyatspi
Gst.init(None)
assert Gst.ElementFactory.find("pipewiresrc") and Gst.ElementFactory.find("appsink")
' 2>/dev/null || skip "no GStreamer with PipeWire, numpy or pyatspi for python3 here"
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  mkdir -m 700 "$dir/runtime"
  mkdir -p "$dir/config/glib-2.0/settings"
  # Fractional scales are an experimental feature of mutter's: switched on in settings of this
  # run's own, kept in a file rather than in a desktop's settings service; and no animations,
  # whose frames show a window being mapped scaled and faded.
  printf '%s\n' '[org/gnome/mutter]' 'experimental-features=["scale-monitor-framebuffer"]' \
    '[org/gnome/desktop/interface]' 'enable-animations=false' \
    >"$dir/config/glib-2.0/settings/keyfile"
  XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/config GSETTINGS_BACKEND=keyfile \
    dbus-run-session -- bash "$0" --in-session "$program" "$dir"
  exit
fi

program=$2
dir=$3
here=$(cd "$(dirname "$0")" && pwd)
display=wayland-fractional
# A monitor whose sides each scale holds whole: 1344 x 1008, 1120 x 840 and 960 x 720 pixels.
monitor=1680x1260
services=(pipewire wireplumber mutter)
declare -A pid
trap 'kill "${pid[@]}" 2>/dev/null; wait' EXIT
# start NAME COMMAND...: the service NAME, its output in its log.
start() {
  local name=$1
  shift
  "$@" >"$dir/$name.log" 2>&1 &
  pid[$name]=$!
}
# fail_unless_serving: fails, with their logs, where a service has ended.
fail_unless_serving() {
  local name
  for name in "${services[@]}"; do
    if [ -n "${pid[$name]:-}" ] && ! kill -0 "${pid[$name]}" 2>/dev/null; then
      echo "FAIL: $name ended; its log:"
      cat "$dir/$name.log"
      exit 1
    fi
  done
}
# wait_for WHAT COMMAND...: until the command succeeds, 60 s at most.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 600); do
    "$@" >/dev/null 2>&1 && return
    fail_unless_serving
    sleep 0.1
  done
  echo "FAIL: $what in 60 s"
  for name in "${!pid[@]}"; do
    echo "$name's log:"
    cat "$dir/$name.log"
  done
  exit 1
}
# shellcheck disable=SC2317 # called through wait_for
wireplumber_connected() {
  pw-cli ls Client | grep -q 'application.name = "WirePlumber"'
}
# Each service once the one it connects to answers: WirePlumber, which links the screen cast's
# stream to its reader, ends at once where PipeWire does not answer yet.
start pipewire pipewire
wait_for "PipeWire did not answer" pw-cli info 0
start wireplumber wireplumber
wait_for "WirePlumber did not connect to PipeWire" wireplumber_connected
start mutter mutter --headless --wayland --no-x11 --wayland-display="$display" \
  --virtual-monitor "$monitor"
# The monitor's connector, once mutter serves its display and shows the monitor.
# shellcheck disable=SC2317 # called through wait_for
mutter_ready() {
  [ -S "$XDG_RUNTIME_DIR/$display" ] &&
    connector=$(gdctl show | sed -n 's/^└──Monitor \([^ ]*\) .*/\1/p' | head -n 1) &&
    [ -n "$connector" ]
}
wait_for "mutter did not start with its monitor" mutter_ready
# Assistive technology's bus, for the window to tell its client size and its panel's place.
wait_for "the accessibility bus did not start" dbus-send --session --print-reply \
  --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true

status=0
for scale in 1.25 1.5 1.75; do
  if ! gdctl set --logical-monitor --primary --monitor "$connector" --scale "$scale" \
    >"$dir/gdctl.log" 2>&1 ||
    ! gdctl show | grep -q "Scale: $scale\$"; then
    echo "FAIL: mutter did not take scale $scale for its monitor"
    cat "$dir/gdctl.log"
    exit 1
  fi
  for desktop in GNOME other; do
    echo "scale $scale, title bar of a desktop that is $desktop:"
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$display" \
      XDG_CURRENT_DESKTOP="$desktop" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
      python3 "$here/fractional_screen_check.py" "$connector" "$scale" "$program" \
      2>"$dir/check.log" || {
      status=1
      cat "$dir/check.log"
      fail_unless_serving
    }
  done
done
exit "$status"
