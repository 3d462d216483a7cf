#!/usr/bin/env bash
# What the zip for Windows users holds, unpacked into an empty folder: the corresponding source of
# its Qt lies beside it and its licence notes name it; every licence text that those notes name
# is in it; no file in it, binary or text, holds a folder of the machine that built it (the
# source, build, Qt cache and home folders, in 8-bit or UTF-16 characters); the program carries
# its manifest; README.txt and the other texts end their lines with CR LF.
#   zip_contents_test.sh ZIP SOURCE_ARCHIVE SOURCE_DIR BUILD_DIR QT_PREFIX
set -u
zip=$1
archive=$2
source_dir=$3
build_dir=$4
qt_prefix=$5
# shellcheck source=tests/windows/zip_check.sh
. "$(dirname "$0")/zip_check.sh"

unpack_zip "$zip" "$dir"
top=$(find "$dir" -mindepth 1 -maxdepth 1 -type d)
[ "$(dirname "$archive")" = "$(dirname "$zip")" ] || fail "$archive does not lie beside the zip"

# The source archive: Debian's patched qtbase, how it was built, and the toolchain file.
listing=$(tar -tJf "$archive" 2>/dev/null) || fail "$archive is no xz tar archive"
for member in qtbase/debian/patches/series qtbase/src/widgets/CMakeLists.txt BUILD.txt \
  mingw-toolchain.cmake build-qt-mingw.sh; do
  grep -q "^[^/]*/$member\$" <<<"$listing" || fail "the source archive lacks $member"
done
grep -qF "$(basename "$archive")" "$top/licenses/README.txt" ||
  fail "licenses/README.txt does not name $(basename "$archive")"
grep -q "^Built with: MinGW-w64 GCC [0-9]*, posix threads, SEH exceptions, the msvcrt" \
  "$top/licenses/Qt-build.txt" || fail "Qt-build.txt does not say what a new Qt is built with"

# Each licence text that a copyright file names by Debian's folder is here.
while read -r named; do
  [ -s "$top/licenses/common-licenses/$(basename "$named").txt" ] ||
    fail "the copyright files name $named, which the zip lacks"
done < <(grep -ho '/usr/share/common-licenses/[A-Za-z0-9.+_-]*[A-Za-z0-9+_-]' \
  "$top"/licenses/*.copyright.txt | sort -u)

# A folder as UTF-16 (little-endian) characters, as a pattern for grep -P.
utf16() {
  local text=$1 pattern='' i
  for ((i = 0; i < ${#text}; i++)); do pattern+=$(printf '\\x%02x\\x00' "'${text:i:1}"); done
  printf '%s' "$pattern"
}
folders=("$(realpath "$source_dir")" "$(realpath "$build_dir")" "$(realpath "$qt_prefix")"
  "$(dirname "$(realpath "$qt_prefix")")")
[ -n "${HOME:-}" ] && [ "$HOME" != / ] && folders+=("$HOME")
for folder in "${folders[@]}"; do
  holders=$(grep -rlaF -e "$folder" "$top"; grep -rlaP "$(utf16 "$folder")" "$top")
  [ -z "$holders" ] || fail "these files hold $folder: $(sort -u <<<"$holders" | tr '\n' ' ')"
done

# The manifest: resource 1 of type 24, with what Windows reads in it.
manifest=$(wrestool -x -R --type=24 --name=1 "$top/spatial-averaging.exe" 2>/dev/null | tr -d '\r')
[ -n "$manifest" ] || fail "spatial-averaging.exe has no manifest"
for part in '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
  '>PerMonitorV2</dpiAwareness>' '>true/pm</dpiAware>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' '>UTF-8</activeCodePage>'; do
  grep -qF "$part" <<<"$manifest" || fail "the manifest lacks $part"
done
if command -v xmllint >/dev/null; then
  xmllint --noout - <<<"$manifest" 2>/dev/null || fail "the manifest is not well-formed XML"
fi

# The texts: README.txt first, for Windows users, and every text with CR LF line ends.
[ -s "$top/README.txt" ] || fail "the zip has no README.txt"
grep -q -- "--help" "$top/README.txt" || fail "README.txt does not give the command line"
for text in "$top"/README.txt "$top"/LICENSE "$top"/licenses/*.txt \
  "$top"/licenses/common-licenses/*.txt; do
  [ -f "$text" ] || { fail "no $text"; continue; }
  # As many line feeds as lines that end with a carriage return.
  bare=$(LC_ALL=C tr -cd '\n' <"$text" | wc -c)
  crlf=$(LC_ALL=C grep -c $'\r$' "$text")
  if [ "$bare" -eq 0 ] || [ "$bare" -ne "$crlf" ]; then
    fail "${text#"$top"/}: not every line ends CR LF"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
