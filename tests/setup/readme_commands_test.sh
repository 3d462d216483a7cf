#!/usr/bin/env bash
# The commands of README.md and of the pages in docs/, as written and in order (README.md first,
# then the pages by name), on a fresh copy of the sources: every line of their ```sh blocks. A
# block for another system (```sh other-platform, ```bat) is not for this machine and is left.
#   ./run.sh      builds the copy's build/ (there is no display here: it says so and ends);
#   ./test.sh     is what runs this test: the test build given stands in for the build-test/
#                 it makes, and the line must match the folder test.sh configures;
#   cmake --install  installs into a DESTDIR, as a user without root can;
#   a Google Benchmark program runs each of its benchmarks once; a program under xvfb-run or
#   the accessibility wrapper is only checked to be there (it runs for a minute);
#   ctest         lists the tests it would run, and must find some.
# Everything else runs as written. A path a comment names as a line's result must exist. Every
# page in docs/ has its line in README.md, and every page README.md names is there.
# CMAKE_BUILD_PARALLEL_LEVEL sets the build jobs (default 4).
set -u
source=$1
test_build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

# The files a clone holds: those git tracks, and new ones it does not ignore, as they are now.
# Sources that are no clone (unpacked, or where git is not installed) are copied whole but for
# their build folders.
copy=$dir/copy
mkdir "$copy"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # shellcheck disable=SC2016 # the inner shell expands "$f"
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh)
else
  (cd "$source" && find . \( -path './build*' -o -path ./.git \) -prune -o -type f -printf '%P\0')
fi | tar -C "$source" --null -T - -cf - | tar -C "$copy" -xf - || fail "copying the sources"
[ -x "$copy/run.sh" ] || fail "the copy holds no run.sh"

# The pages, README.md first, and each one README.md names.
pages=(README.md)
for page in "$copy"/docs/*.md; do
  [ -e "$page" ] && pages+=("docs/${page##*/}")
done
for page in "${pages[@]:1}"; do
  grep -qF "]($page)" "$copy/README.md" || fail "README.md has no line for $page"
done
while read -r named; do
  [ -e "$copy/$named" ] || fail "README.md names $named, which is not there"
done < <(grep -oE '\]\(docs/[^)]+\)' "$copy/README.md" | sed -E 's/^\]\(//; s/\)$//')

# The sh blocks' lines, each as "page<TAB>command<TAB>comment".
(cd "$copy" && awk '
  /^```/ {
    if (open) { open = 0; inside = 0 } else { open = 1; inside = ($0 == "```sh") }
    next
  }
  inside && NF {
    line = $0; comment = ""
    at = index(line, " #")
    if (at) { comment = substr(line, at + 2); line = substr(line, 1, at - 1) }
    sub(/[ \t]+$/, "", line); sub(/^[ \t]+/, "", comment)
    print FILENAME "\t" line "\t" comment
  }' "${pages[@]}") >"$dir/commands"
[ -s "$dir/commands" ] || fail "no commands found in the pages"

cd "$copy" || fail "cannot enter the copy"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
run() {
  local command=$1
  echo "\$ $command" >"$dir/log"
  bash -c "$command" >>"$dir/log" 2>&1 || fail "'$command': $(tail -n 30 "$dir/log")"
}
is_benchmark() { "$1" --help 2>/dev/null | grep -q -- --benchmark_min_time; }

count=0
while IFS=$'\t' read -r -u 3 page command comment; do
  count=$((count + 1))
  read -r -a words <<<"$command"
  case $command in
    ./run.sh)
      bash -c "$command" >"$dir/log" 2>&1
      code=$?
      if [ "$code" -ne 1 ] ||
        ! grep -q "^Built build/app/spatial-averaging, but there is no display" "$dir/log"; then
        fail "./run.sh without a display: exit $code: $(tail -n 30 "$dir/log")"
      fi
      [ -x build/app/spatial-averaging ] || fail "./run.sh made no build/app/spatial-averaging"
      ;;
    ./test.sh)
      grep -q -- '-B build-test ' test.sh || fail "test.sh does not configure build-test/"
      [ -e build-test ] || ln -s "$test_build" build-test
      ;;
    "cmake --install "*)
      DESTDIR="$dir/root" run "$command"
      for file in bin/spatial-averaging share/man/man1/spatial-averaging.1.gz \
        share/doc/spatial-averaging/changelog.gz share/applications/spatial-averaging.desktop; do
        [ -e "$dir/root/usr/local/$file" ] || fail "'$command' installed no /usr/local/$file"
      done
      ;;
    "ctest "*) run "$command -N"
      grep -qE '^Total Tests: [1-9]' "$dir/log" || fail "'$command' finds no tests: $(cat "$dir/log")"
      ;;
    xvfb-run\ -a\ * | tests/ui/with_accessibility.sh\ *)
      command -v "${words[0]}" >/dev/null || [ -x "${words[0]}" ] || fail "no ${words[0]}"
      [ -x "${words[-1]}" ] || fail "'$command': ${words[-1]} is not built"
      ;;
    *)
      if [ ${#words[@]} -eq 1 ] && [ -x "${words[0]}" ] && is_benchmark "${words[0]}"; then
        QT_QPA_PLATFORM=offscreen run "$command --benchmark_min_time=0"
      else
        run "$command"
      fi
      ;;
  esac
  result=${comment%% *}
  if [[ $result == build*/* ]]; then
    [ -e "$result" ] || fail "'$command' made no $result"
  fi
  echo "ok: $page: $command"
done 3<"$dir/commands"
echo "PASS: $count commands"
