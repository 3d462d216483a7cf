# shellcheck shell=bash
# Sourced first by the tests of the Windows program under wine on the windows platform of an
# Xvfb server of their own, whose arguments are PROGRAM PROBE.exe WINE_RUN [--dll-dir DIR]...
# It runs the test again in X sockets of its own (with_private_x.sh), so that no other X server
# on this machine takes its display; then sets target, probe and runner, dll_dirs (the rest),
# and dir, a folder of the test's; and starts the server, with no Qt platform or scale set.
# The program the test starts (app, program.sh) and the server end with the test, and dir goes.
# The server stays as it is when a client leaves, as wine's programs come and go.
wine_test_here=$(dirname "${BASH_SOURCE[0]}")
if [ -z "${SA_X_DISPLAY+set}" ]; then
  exec "$wine_test_here/with_private_x.sh" "$0" "$@"
fi
# shellcheck source=tests/ui/xvfb.sh
. "$wine_test_here/xvfb.sh"
# shellcheck source=tests/ui/program.sh
. "$wine_test_here/program.sh"
# shellcheck disable=SC2034 # for the test that sources this
{
  target=$1
  probe=$2
  runner=$3
  shift 3
  dll_dirs=("$@")
}
dir=$(mktemp -d)
app=
trap 'end_program; stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb "$dir" || exit 1
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM QT_SCALE_FACTOR WINEQT_SCALE_FACTOR WAYLAND_DISPLAY
