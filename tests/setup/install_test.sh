#!/usr/bin/env bash
# Installs the build into a temporary folder, as a user without root can, and checks that the
# program, its desktop entry and its icon arrive where a desktop looks for them; then makes the
# Debian package and checks what it holds and what it depends on.
set -u
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$dir/root" cmake --install "$build" --prefix /usr >"$dir/install.log" 2>&1 ||
  fail "install: $(cat "$dir/install.log")"
for file in usr/bin/spatial-averaging usr/share/applications/spatial-averaging.desktop \
  usr/share/icons/hicolor/scalable/apps/spatial-averaging.svg; do
  [ -s "$dir/root/$file" ] || fail "$file is not installed"
done
[ -x "$dir/root/usr/bin/spatial-averaging" ] || fail "the program is not executable"
desktop-file-validate "$dir/root/usr/share/applications/spatial-averaging.desktop" ||
  fail "the desktop entry does not validate"
grep -qx "Icon=spatial-averaging" "$dir/root/usr/share/applications/spatial-averaging.desktop" ||
  fail "the desktop entry does not name the icon"

(cd "$dir" && cpack -G DEB -B "$dir/package" --config "$build/CPackConfig.cmake") \
  >"$dir/cpack.log" 2>&1 || fail "cpack: $(cat "$dir/cpack.log")"
package=$(ls "$dir"/package/*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "no package made: $(cat "$dir/cpack.log")"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libqt6svg6; do
  [[ ",$depends" == *", $library"* || ",$depends" == *",$library"* ]] ||
    fail "the package does not depend on $library"
done
contents=$(dpkg-deb -c "$package")
for file in ./usr/bin/spatial-averaging ./usr/share/applications/spatial-averaging.desktop \
  ./usr/share/icons/hicolor/scalable/apps/spatial-averaging.svg; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
echo "PASS"
