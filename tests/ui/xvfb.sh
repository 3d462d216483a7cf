# Sourced by the tests that need an X server. start_xvfb DIR starts Xvfb with -noreset, so that
# it stays as it is when its last client leaves (the check below is one), waits for it to answer
# and sets DISPLAY; xvfb is its process, its log DIR/xvfb.log.
#
# A display number also names what a server keeps outside its socket: the keymap it compiles at
# start, the AT-SPI bus's socket. Servers in private socket folders (with_private_x.sh) each see
# every number free, so the number is this shell's process id, which no other living process
# has, rather than the first free one.
start_xvfb() {
  local dir=$1 number
  mkfifo "$dir/displayfd"
  # The server writes its display number once it takes connections, or ends without a word.
  Xvfb ":$$" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$dir/displayfd" \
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
