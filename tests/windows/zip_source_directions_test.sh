#!/usr/bin/env bash
# For whoever has the zip for Windows users alone, its notes give the directions to the
# corresponding source of its Qt: README.txt and licenses/README.txt name Debian's source
# package qt6-base with the version that the source archive holds, and the archive by its name;
# the build recipe is in the zip, in licenses/: Qt-build.txt with the configure line, and
# build-qt-mingw.sh and mingw-toolchain.cmake, each as the source archive holds it.
#   zip_source_directions_test.sh ZIP SOURCE_ARCHIVE
set -u
zip=$1
archive=$2
# shellcheck source=tests/windows/zip_check.sh
. "$(dirname "$0")/zip_check.sh"

mkdir "$dir/unpacked" "$dir/archive"
unpack_zip "$zip" "$dir/unpacked"
top=$(find "$dir/unpacked" -mindepth 1 -maxdepth 1 -type d)
# The archive's one folder: qt6-base-VERSION-source.
source_top=$(tar -tJf "$archive" | head -n 1 | cut -d/ -f1)
version=$(sed -n 's/^qt6-base-\(.*\)-source$/\1/p' <<<"$source_top")
[ -n "$version" ] || { echo "FAIL: the archive's folder $source_top names no version"; exit 1; }
recipe=(BUILD.txt build-qt-mingw.sh mingw-toolchain.cmake)
tar -xJf "$archive" -C "$dir/archive" "${recipe[@]/#/$source_top/}" ||
  fail "the archive lacks one of ${recipe[*]}"
echo "the source archive: $(basename "$archive"), Debian's qt6-base $version"

# A note's words, whatever its lines' ends and breaks.
words() { tr -s '\r\n ' '   ' <"$1"; }
for note in README.txt licenses/README.txt; do
  [ -f "$top/$note" ] || { fail "the zip has no $note"; continue; }
  text=$(words "$top/$note")
  for direction in "source package qt6-base, version $version" "$(basename "$archive")" \
    Qt-build.txt build-qt-mingw.sh mingw-toolchain.cmake; do
    [[ "$text" == *"$direction"* ]] || fail "$note does not say: $direction"
  done
done
[[ "$(words "$top/licenses/README.txt")" == *"apt-get source qt6-base=$version"* ]] ||
  fail "licenses/README.txt does not say how Debian fetches qt6-base $version"

# The recipe: the configure line, and the script and toolchain file as the archive holds them.
diff <(tr -d '\r' <"$top/licenses/Qt-build.txt") "$dir/archive/$source_top/BUILD.txt" >/dev/null ||
  fail "licenses/Qt-build.txt is not the archive's BUILD.txt"
grep -q '/configure -prefix ' "$top/licenses/Qt-build.txt" ||
  fail "licenses/Qt-build.txt gives no configure line"
for file in build-qt-mingw.sh mingw-toolchain.cmake; do
  cmp -s "$top/licenses/$file" "$dir/archive/$source_top/$file" ||
    fail "licenses/$file is missing or not the archive's"
done
echo "the recipe in the zip: $(cd "$top/licenses" && wc -c Qt-build.txt build-qt-mingw.sh \
  mingw-toolchain.cmake | tail -n 1 | awk '{ print $1 }') bytes"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
