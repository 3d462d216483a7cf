#!/usr/bin/env bash
# Starts the Windows program under wine on the windows platform of a private Xvfb server, waits
# for its window "Spatial Averaging", waits until the step count on it changes, then closes the
# window with a close message and expects the program to end with exit code 0.
#   program_starts_under_wine.sh PROGRAM.exe|ZIP PROBE.exe WINE_RUN [--dll-dir DIR]...
# Given the zip, it unpacks it into an empty folder and starts the program from there with no
# DLL folders of the build: whatever the zip lacks, the start lacks. SA_SCREENSHOT, when set,
# names a file for a picture of the screen with the window on it.
set -u
# shellcheck source=tests/ui/wine_test.sh
. "$(dirname "$0")/wine_test.sh"

if [[ "$target" == *.zip ]]; then
  mkdir "$dir/unpacked"
  (cd "$dir/unpacked" && unzip -q "$target") || { echo "the zip does not unpack"; exit 1; }
  program=$(find "$dir/unpacked" -name spatial-averaging.exe | head -n 1)
  [ -n "$program" ] || { echo "the zip holds no spatial-averaging.exe"; exit 1; }
  dll_dirs=()
else
  program=$target
fi

(cd "$dir" && exec "$runner" "${dll_dirs[@]}" "$program") >"$dir/app.log" 2>&1 &
app=$!
if ! place=$("$runner" "$probe" wait "Spatial Averaging"); then
  echo "the program's window did not appear"
  cat "$dir/app.log"
  exit 1
fi
read -r x y width height <<<"$place"
echo "window appeared: client area ${width}x${height} at $x,$y"

# Where the step count is drawn, from the window's design.
count_area=$("$runner" "$probe" count-area "Spatial Averaging") || {
  echo "the program's window is gone"
  exit 1
}
capture() { import -window root -crop "$count_area" +repage "rgb:$1" 2>>"$dir/import.log"; }
capture "$dir/count-first.rgb" || { echo "no picture of the screen"; cat "$dir/import.log"; exit 1; }
changed=
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || break
  capture "$dir/count-now.rgb" && ! cmp -s "$dir/count-first.rgb" "$dir/count-now.rgb" && {
    changed=yes
    break
  }
  sleep 0.1
done
[ -n "${SA_SCREENSHOT:-}" ] && import -window root "$SA_SCREENSHOT" 2>/dev/null
if [ -z "$changed" ]; then
  echo "the step count did not change"
  cat "$dir/app.log"
  exit 1
fi
echo "the step count changed"

close_and_wait "$dir/app.log" "$runner" "$probe" close "Spatial Averaging"
