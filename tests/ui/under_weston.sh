#!/usr/bin/env bash
# Starts the program under Debian's weston, headless with the pixman renderer, on a runtime
# folder of its own, and reads the client's side of the Wayland protocol (WAYLAND_DEBUG=client).
# The window shows its picture: weston's own screenshots show, on the background, a box of the
# size of the buffers the window's surface was given, and the run changes what is inside it.
# And the surface commits no more frames than the compositor's frame callbacks answered, plus
# one: it paints when the compositor asks, not on a clock of its own. Exit status 77 where
# weston is not installed.
set -u
program=$1
for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "no $tool: weston is not installed"; exit 77; }
done
dir=$(mktemp -d)
weston=
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$weston" ] && kill "$weston" 2>/dev/null
      rm -rf "$dir"' EXIT
unset DISPLAY WAYLAND_DEBUG QT_QPA_PLATFORM
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime" WAYLAND_DISPLAY=wayland-test LC_ALL=C.UTF-8

# One colour behind everything, no panel, and nothing that fades, dims, locks or animates.
background=002244
cat >"$dir/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-color=0xff$background
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
# --debug lets any client take screenshots (weston-screenshooter).
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --debug \
  --idle-time=0 --config="$dir/weston.ini" --socket="$WAYLAND_DISPLAY" \
  --log="$dir/weston.log" >/dev/null 2>&1 &
weston=$!
for _ in $(seq 600); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  kill -0 "$weston" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
  echo "weston did not start"
  cat "$dir/weston.log"
  exit 1
fi

# What weston's output shows: "none" where it is all background, else the box of the pixels
# that are not, as WIDTHxHEIGHT+X+Y, and a digest of what is inside it.
screen() {
  local shot
  shot=$(mktemp -d "$dir/shot.XXXXXX")
  (cd "$shot" && weston-screenshooter >/dev/null 2>&1)
  set -- "$shot"/*.png
  [ -f "$1" ] || { echo "no screenshot"; return; }
  /usr/bin/python3 - "$1" "$background" <<'EOF'
import hashlib, struct, sys, zlib

path, background = sys.argv[1], bytes.fromhex(sys.argv[2])
data = open(path, 'rb').read()
pos, idat = 8, []
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    if kind == b'IHDR':
        header = struct.unpack('>IIBBBBB', data[pos + 8:pos + 21])
        width, height, depth, colour, _, _, interlace = header
    elif kind == b'IDAT':
        idat.append(data[pos + 8:pos + 8 + length])
    pos += 12 + length
if data[:8] != b'\x89PNG\r\n\x1a\n' or depth != 8 or colour not in (2, 6) or interlace:
    sys.exit(f'{path}: not a PNG of a kind read here')
# Undo the PNG's filter of each row.
bpp = 3 if colour == 2 else 4
stride = width * bpp
raw = zlib.decompress(b''.join(idat))
prior, rows = bytearray(stride), []
for y in range(height):
    start = y * (stride + 1)
    kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
    for i in range(stride if kind else 0):
        a = line[i - bpp] if i >= bpp else 0
        b = prior[i]
        c = prior[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + a) & 255
        elif kind == 2:
            line[i] = (line[i] + b) & 255
        elif kind == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        else:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rgb = bytearray(width * 3)
    for channel in range(3):
        rgb[channel::3] = line[channel::bpp]
    rows.append(bytes(rgb))
    prior = line

def ink(row, x):
    return row[x * 3:x * 3 + 3] != background

marked = [y for y in range(height) if rows[y] != background * width]
if not marked:
    print('none')
    sys.exit()
top, bottom = marked[0], marked[-1]
left = min(next(x for x in range(width) if ink(rows[y], x)) for y in marked)
right = max(next(x for x in reversed(range(width)) if ink(rows[y], x)) for y in marked)
digest = hashlib.md5()
for y in range(top, bottom + 1):
    digest.update(rows[y][left * 3:(right + 1) * 3])
print(f'{right - left + 1}x{bottom - top + 1}+{left}+{top} {digest.hexdigest()}')
EOF
  rm -rf "$shot"
}

# The desktop shell has drawn its background when the output shows nothing else.
for _ in $(seq 60); do
  [ "$(screen)" = none ] && break
  kill -0 "$weston" 2>/dev/null || break
done
if [ "$(screen)" != none ]; then
  echo "weston's output does not show its background alone"
  cat "$dir/weston.log"
  exit 1
fi

QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" >"$dir/app.out" 2>"$dir/protocol.log" &
app=$!

# From the protocol log, for the surface of the toplevel titled "Spatial Averaging": its
# commits; its frames, the commits that attach a buffer; the done events of the frame callbacks
# it asked for; and the size of the last buffer attached. Requests are the lines with "->".
counts() {
  awk '
    {
      line = $0
      if (!sub(/^\[[^]]*\] +/, "", line)) next
      sub(/^\{[^}]*\} +/, "", line)  # the queue'"'"'s name, where libwayland prints it
      request = sub(/^-> +/, "", line)
      object = line; sub(/\..*/, "", object)
      message = line; sub(/^[^.]*\./, "", message); sub(/\(.*/, "", message)
      arguments = line; sub(/^[^(]*\(/, "", arguments); sub(/\)$/, "", arguments)
      split(arguments, argument, /, /)
    }
    request && message == "get_xdg_surface" { surfaceOf[argument[1]] = argument[2] }
    request && message == "get_toplevel" { surfaceOf[argument[1]] = surfaceOf["new id " object] }
    request && message == "set_title" && arguments == "\"Spatial Averaging\"" {
      window = surfaceOf["new id " object]; sub(/^new id /, "", window)
    }
    request && message == "create_buffer" { size[argument[1]] = argument[3] "x" argument[4] }
    request && object == window && message == "attach" && argument[1] != "nil" {
      attached = 1; buffer = size["new id " argument[1]]
    }
    request && object == window && message == "frame" { asked[argument[1]] = 1 }
    request && object == window && message == "commit" {
      commits++; frames += attached; attached = 0
    }
    !request && message == "done" && ("new id " object) in asked {
      answered++; delete asked["new id " object]
    }
    END { printf "%d %d %d %s\n", commits, frames, answered, buffer == "" ? "none" : buffer }
  ' "$dir/protocol.log"
}

# The window is shown when the box on the background is the size of its surface's buffer (the
# output's scale is 1); the run goes when what is inside it changes twice (once it may change
# from the first frame, before the set-up was painted).
last=
changes=0
shown=
for _ in $(seq 60); do
  kill -0 "$app" 2>/dev/null || break
  read -r _ _ _ size < <(counts)
  read -r box digest < <(screen)
  if [ "$size" != none ] && [ "${box%%+*}" = "$size" ]; then
    [ -n "$last" ] && [ "$digest" != "$last" ] && changes=$((changes + 1))
    last=$digest
    [ "$changes" -ge 2 ] && { shown=yes; break; }
  fi
done
if [ -z "$shown" ]; then
  kill -0 "$app" 2>/dev/null && echo "the window's picture is not shown, or does not change" ||
    echo "the program ended by itself"
  echo "the window's buffer: $size; what weston's output shows: ${box:-nothing} ($changes changes)"
  grep -v '^\[' "$dir/protocol.log"
  exit 1
fi
echo "the window shows its picture, $box, and the run changes it"

# A few seconds of steps: until the compositor has answered 180 frame callbacks, three seconds
# at the headless output's 60 Hz.
for _ in $(seq 600); do
  kill -0 "$app" 2>/dev/null || break
  read -r _ _ answered _ < <(counts)
  [ "$answered" -ge 180 ] && break
  sleep 0.1
done
if ! kill -0 "$app" 2>/dev/null; then
  echo "the program ended by itself"
  grep -v '^\[' "$dir/protocol.log"
  exit 1
fi
# Ended, the program has written all its log.
kill "$app"
wait "$app" 2>/dev/null
app=

read -r commits frames answered _ < <(counts)
echo "the window's surface: $commits commits, $frames of them frames (a buffer attached)," \
  "$answered frame callbacks answered"
# A window that paints when the compositor asks commits each frame after the answer to the
# callback its frame before asked for: n frames follow at least n - 1 answers, frames <=
# answered + 1. The one is the first frame, which follows no answer; it also covers the callback
# of the last frame, which may be unanswered when the program ends (n frames, n - 1 answers). No
# more is due. Commits that attach no buffer paint nothing and are not counted as frames, such
# as the first, by which xdg-shell asks for the window's first configure.
if [ "$frames" -gt $((answered + 1)) ]; then
  echo "the window commits frames the compositor did not ask for:" \
    "$frames frames > $answered answered + 1"
  exit 1
fi
echo "no frame the compositor did not ask for"
