# Sourced by the tests that need an X server. start_xvfb DIR starts Xvfb on the first free
# display, with -noreset so that it stays as it is when its last client leaves (the check below
# is one), waits for it to answer and sets DISPLAY; xvfb is its process, its log DIR/xvfb.log.
start_xvfb() {
  local dir=$1 number
  mkfifo "$dir/displayfd"
  # The server writes its display number once it takes connections, or ends without a word.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$dir/displayfd" \
    2>"$dir/xvfb.log" &
  xvfb=$!
  if ! read -r -t 60 number <"$dir/displayfd" || [ -z "$number" ]; then
    echo "Xvfb did not start"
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
