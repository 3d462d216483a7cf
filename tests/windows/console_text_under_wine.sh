#!/usr/bin/env bash
# --help and --version as README.txt gives them, under wine, the program unpacked from the zip,
# on the windows platform of a private Xvfb server:
# - from cmd on a terminal of its own (wine's console, as a command prompt has one), started
#   directly, through start /wait, with its output redirected to a file and through a pipe to
#   more: each gives the same text, the file's, and exit status 0, and no box opens (one would
#   hold the program until it is closed);
# - started as Explorer starts it, with no console and no standard output: the text comes in a
#   message box "Spatial Averaging", and once that is closed the exit status is 0.
#   console_text_under_wine.sh ZIP PROBE.exe WINE_RUN
# The console's transcript, as the terminal showed it, is printed.
set -u
# With X sockets of its own, so that no other X server on this machine takes its display.
if [ -z "${SA_PRIVATE_X:-}" ]; then
  SA_PRIVATE_X=1 exec "$(dirname "$0")/../ui/with_private_x.sh" "$0" "$@"
fi
zip=$1
probe=$2
runner=$3
dir=$(mktemp -d)
starter=
xvfb=
cleanup() {
  [ -n "$starter" ] && kill "$starter" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir "$dir/unpacked"
(cd "$dir/unpacked" && unzip -q "$zip") || { echo "FAIL: the zip does not unpack"; exit 1; }
program=$(find "$dir/unpacked" -name spatial-averaging.exe | head -n 1)
[ -n "$program" ] || { echo "FAIL: the zip holds no spatial-averaging.exe"; exit 1; }
folder=$(dirname "$program")
version=$(basename "$zip" | sed -n 's/^spatial-averaging-\(.*\)-windows-x86_64\.zip$/\1/p')
[ -n "$version" ] || { echo "FAIL: no version in the zip's name $(basename "$zip")"; exit 1; }

# The server stays as it is when a client leaves, as wine's programs come and go.
# shellcheck source=../ui/xvfb.sh source-path=SCRIPTDIR
. "$(dirname "$0")/../ui/xvfb.sh"
start_xvfb "$dir" || exit 1
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM

# A batch file, with the line ends cmd reads.
batch() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}
windows_path() { local path=Z:$1; printf '%s' "${path//\//\\}"; }

# The program through a pipe: its exit status goes down the pipe after its text.
batch "$dir/piped.bat" '@spatial-averaging %*' '@echo status=%ERRORLEVEL%'
ways=("directly" "start /wait" "to a file" "to a pipe")
# Each way under a heading, the program's exit status after it: "status=N".
lines=("@echo off")
for argument in --help --version; do
  for way in "${ways[@]}"; do
    lines+=("echo ==== $way $argument")
    case $way in
      directly) lines+=("spatial-averaging $argument") ;;
      "start /wait") lines+=("start /wait spatial-averaging $argument") ;;
      "to a file") lines+=("spatial-averaging $argument > ${argument#--}.txt") ;;
      "to a pipe") lines+=("call $(windows_path "$dir/piped.bat") $argument | more") ;;
    esac
    [ "$way" = "to a pipe" ] || lines+=("echo status=%ERRORLEVEL%")
  done
done
lines+=("echo ==== end")
batch "$dir/console.bat" "${lines[@]}"

# What the terminal shows: wine's console draws a space as a move to the right, and hides and
# shows the cursor around what it writes.
as_shown() {
  perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[?0-9;]*[A-Za-z]//g; s/\r//g; s/ +$//'
}

# cmd in the program's folder on a terminal wide and tall enough for every line, with a bound for
# a box that would wait for a click (the terminal's end takes the box with it). A start that
# shows nothing at all is tried once more, as wine-run.sh does.
session=$(printf 'stty cols 200 rows 200; cd %q && exec wine cmd /c %q' "$folder" \
  "$(windows_path "$dir/console.bat")")
for attempt in 1 2; do
  WINEDEBUG=-all timeout 60 script -qec "$session" /dev/null </dev/null >"$dir/raw" 2>&1
  code=$?
  as_shown <"$dir/raw" >"$dir/shown"
  grep -q '^==== ' "$dir/shown" || [ "$attempt" -eq 2 ] || {
    echo "cmd showed nothing (exit status $code); starting it once more"
    continue
  }
  break
done
echo "--- the console, as the terminal showed it (cmd's exit status $code):"
cat "$dir/shown"
echo "---"
[ "$code" -ne 124 ] || fail "cmd did not end: a box waited for a click?"
grep -qx '==== end' "$dir/shown" || fail "cmd did not come to the batch file's end"

# What one way showed: the lines after its heading up to its status line, and that status.
shown_by() {
  awk -v heading="==== $1" '$0 == heading { on = 1; next } on && /^status=/ { exit } on' \
    "$dir/shown"
}
status_by() {
  awk -v heading="==== $1" '$0 == heading { on = 1; next }
    on && /^status=/ { sub(/^status=/, ""); print; exit }' "$dir/shown"
}

for argument in --help --version; do
  file="$folder/${argument#--}.txt"
  [ -s "$file" ] || { fail "$argument > FILE: the file is empty"; continue; }
  # Windows' C runtime ends each line with CR LF.
  bare=$(LC_ALL=C tr -cd '\n' <"$file" | wc -c)
  crlf=$(LC_ALL=C grep -c $'\r$' "$file")
  [ "$bare" -eq "$crlf" ] || fail "$argument > FILE: not every line ends CR LF"
  text=$(tr -d '\r' <"$file" | sed 's/ *$//')
  case $argument in
    --help) [[ "$text" == "Usage: spatial-averaging [--help] [--version] [Qt options]"$'\n'* ]] ;;
    --version) [ "$text" = "spatial-averaging $version" ] ;;
  esac || fail "$argument > FILE wrote: $text"
  for way in "${ways[@]}"; do
    status=$(status_by "$way $argument")
    [ "$status" = 0 ] || fail "$argument $way: exit status '$status', not 0"
    expected=$text
    [ "$way" = "to a file" ] && expected=
    [ "$(shown_by "$way $argument")" = "$expected" ] ||
      fail "$argument $way: the console showed: $(shown_by "$way $argument")"
  done
done

# As Explorer starts it: the text in a box, as the program gives it.
"$runner" "$probe" start "$(windows_path "$program")" --version >"$dir/status" 2>&1 &
starter=$!
if box=$("$runner" "$probe" text "Spatial Averaging"); then
  echo "started as Explorer starts it, the box holds: $(tr -d '\r' <<<"$box" | paste -sd '|')"
  grep -qxF "spatial-averaging $version" <<<"$(tr -d '\r' <<<"$box")" ||
    fail "started as Explorer starts it, the box says: $box"
  "$runner" "$probe" close "Spatial Averaging" || fail "no box to close"
  wait "$starter"
  starter=
  status=$(tr -d '\r' <"$dir/status")
  echo "once the box was closed: exit status $status"
  [ "$status" = 0 ] || fail "once the box was closed: exit status '$status', not 0"
else
  fail "started as Explorer starts it, no box appeared: $(cat "$dir/status")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
