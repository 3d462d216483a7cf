#!/usr/bin/env bash
# Starts the real program with Orca, the screen reader Debian ships, on an X server, a window
# manager and an AT-SPI bus of their own, and runs screen_reader_speech.py, which presses keys as
# a user would and checks what Orca says, as Orca's own debug log records it.
#   screen_reader_speech.sh PROGRAM
# Orca waits on speech-dispatcher, which is given an output module that writes the speech to a
# text file.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/ui/xvfb.sh
. "$here/xvfb.sh"

# Orca does not start while another Orca of the same user runs: in a process namespace of the
# test's own it sees neither another test's nor the user's, and whatever the test leaves
# running ends with it.
if [ -z "${SA_OWN_PROCESSES:-}" ]; then
  for own in "unshare --pid --fork --mount-proc" \
    "unshare --user --map-root-user --pid --fork --mount-proc"; do
    if $own true 2>/dev/null; then
      SA_OWN_PROCESSES=1 exec $own "$0" "$@"
    fi
  done
fi

# Everything a user's session would keep in the home folder stays in a folder of the test's.
work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "text" "sd_generic" "text.conf"
DefaultModule text
AudioOutputMethod "libao"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/text.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>'$work/spoken.txt'"
AddVoice "en" "male1" "text"
GenericLanguage "en" "english" "utf-8"
EOF

pids=()
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  # SA_KEEP_LOGS=FOLDER keeps the test's folder there, logs included, for a look afterwards.
  [ -n "${SA_KEEP_LOGS:-}" ] && mkdir -p "$SA_KEEP_LOGS" && cp -r "$work" "$SA_KEEP_LOGS/"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
# Waits up to a minute for a command to succeed.
await() {
  local _
  for _ in $(seq 600); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

start_xvfb "$work" || exit 1
pids+=("$xvfb")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON

# A D-Bus session of the test's own with the accessibility bus, switched on as a desktop does
# when a screen reader is in use, so that the program's toolkit turns its bridge on by itself.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" &
pids+=($!)
await test -s "$work/bus" || fail "the D-Bus session did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
# The session bus starts the AT-SPI bus's launcher, which it knows by its service file, when it
# is first asked for.
await dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true || fail "the accessibility bus does not answer"

# A window manager gives the program's window the focus, as on a desktop.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

"$program" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
await xdotool search --name '^Spatial Averaging$' ||
  fail "the program's window did not appear: $(cat "$work/app.log")"

# Speech goes to a text file. Started here rather than by Orca, so that Orca finds it ready.
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
  --socket-path default --log-dir "$work" >"$work/speechd.log" 2>&1 &
pids+=($!)
await test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
  fail "speech-dispatcher did not start: $(cat "$work/speechd.log")"

# The test starts Orca itself, on a terminal of its own whose output it reads all along.
/usr/bin/python3 "$here/screen_reader_speech.py" "$work/orca.log"
code=$?
if [ "$code" -ne 0 ]; then
  echo "--- the program's output"
  tail -n 20 "$work/app.log"
  echo "--- what speech-dispatcher was given"
  tail -n 40 "$work/spoken.txt" 2>/dev/null
  echo "--- the end of Orca's log"
  tail -n 30 "$work/orca.log" | cut -c1-200
fi
exit "$code"
