# shellcheck shell=bash
# Sourced by whatever needs an X server of its own: the tests, and cross-test.sh for wine.
#   start_xvfb DIR [WxHxD]  starts Xvfb with one screen of WxHxD (1024x768x24) and -noreset, so
#                           that it stays as it is when its last client leaves (the check here is
#                           one); waits until it answers and sets DISPLAY. xvfb is its process id,
#                           DIR/xvfb.log its log. One server at a time.
#   stop_xvfb               ends it, if it runs, and waits for it to go.
#
# A display number also names what a server keeps outside its sockets: the keymap it compiles
# at start, in one folder for every server on the machine, and the AT-SPI bus's socket. In X
# sockets of its own, where every number is free, the number is SA_X_DISPLAY, which
# with_private_x.sh makes unique; where the sockets are shared, it is the first free one, which
# the server takes itself.
#
# The server writes its number once it takes connections, or ends without a word. That is
# waited for however long a loaded machine takes: the test's own time limit bounds it.
start_xvfb() {
  local dir=$1 screen=${2:-1024x768x24} fifo=$1/xvfb.displayfd number='' display=() attempt
  local status=0
  [ -z "${SA_X_DISPLAY:-}" ] || display=("$SA_X_DISPLAY")
  # Shared sockets: a server that another program starts meanwhile may take the display this
  # one picked, and this one then ends at once; it is started again.
  for attempt in 1 2 3; do
    rm -f "$fifo"
    mkfifo "$fifo" || return 1
    Xvfb "${display[@]}" -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$fifo" \
      2>"$dir/xvfb.log" &
    xvfb=$!
    read -r number <"$fifo" || true
    rm -f "$fifo"
    [ -z "$number" ] || break
    wait "$xvfb" 2>/dev/null || status=$?
    xvfb=
    [ ${#display[@]} -eq 0 ] || break
    echo "Xvfb ended at once (attempt $attempt, exit status $status): $(tail -n 1 "$dir/xvfb.log")"
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start: it ended with exit status $status"
    cat "$dir/xvfb.log"
    return 1
  fi
  export DISPLAY=":$number"
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb on $DISPLAY does not answer"
    cat "$dir/xvfb.log"
    return 1
  fi
}

stop_xvfb() {
  [ -n "${xvfb:-}" ] || return 0
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=
}
