#!/usr/bin/env bash
# Runs a command with an active accessibility bridge, as on a desktop with a screen reader: a
# private X server, a private D-Bus session with the AT-SPI bus, and accessibility switched on
# there. The command starts once the server answers and the bus has taken the switch.
set -u
# shellcheck source=tests/ui/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
dir=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb "$dir" || exit 1
# The AT-SPI bus's socket is named by the display: in a folder of this run's own, as a
# desktop session's runtime folder holds it.
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR=$dir/runtime
# The session bus starts the AT-SPI bus's launcher, which it knows by its service file, when it
# is first asked for; the switch is taken once the launcher answers.
# shellcheck disable=SC2016 # the inner shell expands it
QT_QPA_PLATFORM=xcb dbus-run-session -- bash -c '
  for _ in $(seq 600); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      variant:boolean:true >/dev/null 2>&1 && exec "$@"
    sleep 0.1
  done
  echo "the AT-SPI bus did not take accessibility switched on"
  exit 1' bash "$@"
