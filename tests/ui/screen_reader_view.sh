#!/usr/bin/env bash
# Starts the real program and reads its window with Debian's AT-SPI client library, as a screen
# reader would, while the run goes on: with screen_reader_view.py, or the script given second.
# Run within with_accessibility.sh.
set -u
program=$1
here=$(dirname "$0")
script=${2:-$here/screen_reader_view.py}
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$XDG_RUNTIME_DIR/app.log" 2>&1 &
app=$!
/usr/bin/python3 "$script"
code=$?
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
rm -rf "$XDG_RUNTIME_DIR"
exit "$code"
