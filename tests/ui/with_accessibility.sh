#!/usr/bin/env bash
# Runs a command with an active accessibility bridge, as on a desktop with a screen reader: a
# private D-Bus session with the AT-SPI bus, accessibility switched on there, and a private X
# server.
set -u
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  for _ in $(seq 600); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      variant:boolean:true >/dev/null 2>&1 && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
  code=$?
  kill "$launcher" 2>/dev/null
  exit "$code"' bash "$@"
