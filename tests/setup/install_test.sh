#!/usr/bin/env bash
# Installs the build into a temporary folder, as a user without root can, and checks that the
# program, its desktop entry and its icon arrive where a desktop looks for them; then makes the
# Debian package and checks what it holds and what it depends on.
# With --debian-checks, lintian checks the package too: a release build must pass it.
set -u
build=$1
debian_checks=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$dir/root" cmake --install "$build" --prefix /usr >"$dir/install.log" 2>&1 ||
  fail "install: $(cat "$dir/install.log")"
metainfo=usr/share/metainfo/invalid.spatialaveraging.spatialaveraging.metainfo.xml
installed=(usr/bin/spatial-averaging usr/share/applications/spatial-averaging.desktop
  usr/share/icons/hicolor/scalable/apps/spatial-averaging.svg "$metainfo"
  usr/share/man/man1/spatial-averaging.1.gz usr/share/doc/spatial-averaging/copyright
  usr/share/doc/spatial-averaging/changelog.gz)
for file in "${installed[@]}"; do
  [ -s "$dir/root/$file" ] || fail "$file is not installed"
done
[ -x "$dir/root/usr/bin/spatial-averaging" ] || fail "the program is not executable"
desktop-file-validate "$dir/root/usr/share/applications/spatial-averaging.desktop" ||
  fail "the desktop entry does not validate"
grep -qx "Icon=spatial-averaging" "$dir/root/usr/share/applications/spatial-averaging.desktop" ||
  fail "the desktop entry does not name the icon"
# Software centres list the program from its AppStream metadata: no error, no warning, with
# the README's command, which also checks that every web address in it can be reached.
appstreamcli validate --pedantic "$dir/root/$metainfo" >"$dir/appstream.log" 2>&1 ||
  fail "the AppStream metadata does not validate: $(cat "$dir/appstream.log")"
grep -qE '^(E|W):' "$dir/appstream.log" && fail "AppStream: $(cat "$dir/appstream.log")"
grep -q '<launchable type="desktop-id">spatial-averaging.desktop</launchable>' \
  "$dir/root/$metainfo" || fail "the AppStream metadata does not name the desktop entry"
zcat "$dir/root/usr/share/man/man1/spatial-averaging.1.gz" | grep -qF '\-\-version' ||
  fail "the manual page does not tell of --version"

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
for file in "${installed[@]}"; do
  grep -q " ./$file\$" <<<"$contents" || fail "the package lacks $file"
done
[[ "$(dpkg-deb -f "$package" Recommends)" == *fonts-wine* ]] || fail "fonts-wine is not recommended"
# Debian's own checks: no error, no warning, and the program built hardened.
if [ "$debian_checks" = --debian-checks ]; then
  lintian --tag-display-limit 0 -I "$package" 2>&1 | grep -v '^running with root' >"$dir/lintian.log"
  grep -qE '^(E|W): ' "$dir/lintian.log" && fail "lintian: $(cat "$dir/lintian.log")"
  grep -q 'hardening-' "$dir/lintian.log" && fail "lintian: $(cat "$dir/lintian.log")"
  cat "$dir/lintian.log"
fi
echo "PASS"
