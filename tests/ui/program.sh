# shellcheck shell=bash
# Sourced by the tests that start the program in the background, as app (its process id), and
# expect it to end:
#   await_end              waits for app to end, for 30 s at the most; code is then its exit
#                          status, and app is empty. Fails where it still runs.
#   close_and_wait LOG COMMAND...
#                          closes the program's window with COMMAND and succeeds where the
#                          program then ends with exit code 0; says how it ended, after its log.
#   end_program            ends app, if it runs (for a test's trap).
await_end() {
  local _
  for _ in $(seq 300); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && return 1
  wait "$app"
  code=$?
  app=
}

close_and_wait() {
  local log=$1
  shift
  "$@" || { echo "no window to close"; return 1; }
  if ! await_end; then
    echo "the program did not end when its window was closed"
    cat "$log"
    return 1
  fi
  cat "$log"
  echo "closed while running: exit code $code"
  [ "$code" -eq 0 ]
}

end_program() {
  [ -z "${app:-}" ] || kill "$app" 2>/dev/null
}
