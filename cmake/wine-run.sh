#!/usr/bin/env bash
# Runs a Windows program under wine, as CTest's emulator:
#   wine-run.sh [--dll-dir DIR]... PROGRAM [ARGUMENT]...
# Wine hands no QT_* variable to a Windows program, but passes WINE<NAME> as <NAME>: each QT_*
# variable set here is passed on that way. Qt's messages and a test's output go to standard
# error instead of the debugger, the offscreen platform finds its fonts (wine's, Tahoma among
# them, as on Windows), and each DIR is searched for the DLLs the program loads. A start that
# fails before the program writes a word is tried once more.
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
# Wine's own fonts are where the package fonts-wine puts its Tahoma.
if [ -z "${WINEQT_QPA_FONTDIR:-}" ]; then
  fonts=$(dpkg -L fonts-wine 2>/dev/null | sed -n 's|/tahoma\.ttf$||p' || true)
  fonts=${fonts%%$'\n'*}
  [ -z "$fonts" ] || export WINEQT_QPA_FONTDIR="Z:${fonts//\//\\}"
fi
export WINEDEBUG=${WINEDEBUG:--all}
# On a busy machine, about one start in some hundreds has ended within 0.03 s, with a failing
# status and not a word from wine or the program. A run that fails before the program writes
# anything, to its output or to standard error (where Qt and GoogleTest's failures go), is
# started once more, saying so; one that wrote something is the program's own and stands.
said=$(mktemp)
trap 'rm -f "$said"' EXIT
for attempt in 1 2; do
  : >"$said"
  set +e
  # Each stream goes where it went, and is copied into $said too; both copies are complete
  # when the line ends.
  {
    wine "$@" 2>&1 1>&3 3>&- | tee -a "$said" >&2 3>&-
    exit "${PIPESTATUS[0]}"
  } 3>&1 | tee -a "$said"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -eq 0 ] || [ -s "$said" ] || [ "$attempt" -eq 2 ]; then
    exit "$status"
  fi
  echo "wine-run.sh: wine ended with status $status before the program wrote anything;" \
    "starting it once more" >&2
done
