#!/usr/bin/env bash
# window_bench on a loaded machine: the bench and its X server (Xvfb, -noreset) on two cores, 0
# and 1 or those CORES names, with a busy loop on each of them beside, at QT_SCALE_FACTOR 1, 1.5
# and 2, two rounds each.
#   [CORES=A,B] bench/window_bench_loaded.sh BENCH [AFTER]
# With two benches (before and after a change) they take turns at each scale and round. For
# each run it prints the main window's rate over the floor's (a bare window on the same 1 ms
# timer) and the display's cost (the main window's share of one core less the step alone's, in
# points), with the load average of the last minute before the run and the number of other
# processes held to the two cores then, which load them beyond the loops (on a shared machine,
# other tests that pin their load there too). Of window_bench's output it reads two lines only:
# "main window against floor", the number before "x", and "display's own cost", the number
# before "points". Each run's whole output stays in the folder it names.
set -u
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: [CORES=A,B] $0 BENCH [AFTER]" >&2
  exit 2
fi
benches=("$@")
names=(bench)
[ $# -eq 2 ] && names=(before after)
cores=${CORES:-0,1}
first=${cores%,*}
second=${cores#*,}
if ! [[ $cores =~ ^[0-9]+,[0-9]+$ ]] || [ "$second" -le "$first" ]; then
  echo "CORES: two core numbers, the lower first, as 0,1" >&2
  exit 2
fi
for bench in "${benches[@]}"; do
  [ -x "$bench" ] || { echo "$bench: not a program" >&2; exit 2; }
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/window_bench_loaded.XXXXXX")
xvfb=
loops=()
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; [ ${#loops[@]} -gt 0 ] && kill "${loops[@]}"' EXIT
trap 'exit 1' INT TERM

# This shell on the two cores, and with it the X server and the benches it starts.
taskset -pc "$cores" $$ >/dev/null
# A screen that holds the window at scale 2: 960 x 600 pixels there. The server writes its
# display number once it takes connections.
mkfifo "$dir/displayfd"
Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$dir/displayfd" \
  2>"$dir/xvfb.log" &
xvfb=$!
if ! read -r -t 60 number <"$dir/displayfd" || [ -z "$number" ]; then
  echo "Xvfb did not start"
  cat "$dir/xvfb.log"
  exit 1
fi
export DISPLAY=":$number"
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for core in "$first" "$second"; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  loops+=($!)
done

# The processes, other than this script's, whose cores are the two or one of them.
others() {
  local status pid key value count=0
  for status in /proc/[0-9]*/status; do
    pid=${status#/proc/}
    pid=${pid%/status}
    case " $$ $BASHPID $xvfb ${loops[*]} " in *" $pid "*) continue ;; esac
    while read -r key value; do
      [ "$key" = PPid: ] && [ "$value" = 2 ] && break # a kernel thread
      [ "$key" = Cpus_allowed_list: ] || continue
      case "$value" in
        "$first" | "$second" | "$first,$second" | "$first-$second") count=$((count + 1)) ;;
      esac
      break
    done 2>/dev/null <"$status"
  done
  echo "$count"
}

echo "window_bench on cores $cores with Xvfb and two busy loops there; outputs in $dir"
uptime
printf '%-6s %-6s %-7s %11s %13s %8s %7s\n' scale round bench rate/floor "display cost" "load 1m" \
  others
for round in 1 2; do
  for scale in 1 1.5 2; do
    for i in "${!benches[@]}"; do
      out=$dir/${names[$i]}-scale$scale-round$round.txt
      load=$(cut -d' ' -f1 /proc/loadavg)
      pinned=$(others)
      if ! QT_SCALE_FACTOR=$scale "${benches[$i]}" >"$out" 2>&1; then
        echo "${benches[$i]} failed at scale $scale, round $round:"
        cat "$out"
        exit 1
      fi
      rate=$(awk '/^main window against floor/ {
        for (i = 1; i < NF; i++) if ($(i + 1) == "x") print $i }' "$out")
      cost=$(awk 'index($0, "display\047s own cost") == 1 {
        for (i = 1; i < NF; i++) if ($(i + 1) == "points") print $i }' "$out")
      printf '%-6s %-6s %-7s %11s %13s %8s %7s\n' "$scale" "$round" "${names[$i]}" "${rate:-?}" \
        "${cost:-?}" "$load" "$pinned"
    done
  done
done
uptime
