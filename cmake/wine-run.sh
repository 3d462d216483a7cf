#!/usr/bin/env bash
# Runs a Windows program under wine, as CTest's emulator:
#   wine-run.sh [--dll-dir DIR]... PROGRAM [ARGUMENT]...
# Wine hands no QT_* variable to a Windows program, but passes WINE<NAME> as <NAME>: each QT_*
# variable set here is passed on that way. Qt's messages and a test's output go to standard
# error instead of the debugger, the offscreen platform finds its fonts (wine's, Tahoma among
# them, as on Windows), and each DIR is searched for the DLLs the program loads.
set -euo pipefail
dll_path=
while [ "${1:-}" = --dll-dir ]; do
  dll_path+="${dll_path:+;}Z:${2//\//\\}"
  shift 2
done
[ -z "$dll_path" ] || export WINEPATH="$dll_path${WINEPATH:+;$WINEPATH}"
for name in $(compgen -e); do
  case "$name" in
    QT_*) export "WINE$name=${!name}" ;;
  esac
done
export WINEQT_FORCE_STDERR_LOGGING=1
: "${WINEQT_QPA_FONTDIR:=Z:\\usr\\share\\wine\\fonts}"
export WINEQT_QPA_FONTDIR
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
