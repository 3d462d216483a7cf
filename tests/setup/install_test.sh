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
# the README's command, which also checks that every web address in it can be reached. But one:
# AppStream 1.0 (Debian 13) warns that there is no homepage, and fails for that alone; the
# project has none.
appstreamcli validate --pedantic "$dir/root/$metainfo" >"$dir/appstream.log" 2>&1
validated=$?
grep -E '^(E|W):' "$dir/appstream.log" | grep -qvE '^W: [^ ]+: url-homepage-missing$' &&
  fail "AppStream: $(cat "$dir/appstream.log")"
[ "$validated" -eq 0 ] || grep -qE '^W: [^ ]+: url-homepage-missing$' "$dir/appstream.log" ||
  fail "the AppStream metadata does not validate: $(cat "$dir/appstream.log")"
grep -q '<launchable type="desktop-id">spatial-averaging.desktop</launchable>' \
  "$dir/root/$metainfo" || fail "the AppStream metadata does not name the desktop entry"
zcat "$dir/root/usr/share/man/man1/spatial-averaging.1.gz" | grep -qF '\-\-version' ||
  fail "the manual page does not tell of --version"

(cd "$dir" && cpack -G DEB -B "$dir/package" --config "$build/CPackConfig.cmake") \
  >"$dir/cpack.log" 2>&1 || fail "cpack: $(cat "$dir/cpack.log")"
package=$(find "$dir/package" -maxdepth 1 -name '*.deb' 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "no package made: $(cat "$dir/cpack.log")"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
  [[ ",$depends" == *", $library"* || ",$depends" == *",$library"* ]] ||
    fail "the package does not depend on $library"
done
# The icon's SVG image plugin: in qt6-svg-plugins from Qt 6.7.2-5 on, in libqt6svg6 before.
svg="qt6-svg-plugins | libqt6svg6 (<< 6.7.2-5~)"
[[ ", $depends," == *", $svg,"* ]] || fail "the package does not depend on '$svg'"
# Here, the package that holds the plugin is the one of the two that apt chooses.
plugin=$(dpkg -S "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins/imageformats/libqsvg.so" |
  cut -d : -f 1)
version=$(dpkg-query -W -f='${Version}' "$plugin" 2>/dev/null)
case $plugin in
  qt6-svg-plugins) ;;
  libqt6svg6) dpkg --compare-versions "$version" lt 6.7.2-5~ ||
    fail "libqt6svg6 $version holds the SVG plugin, but the dependency leaves it out" ;;
  *) fail "the SVG plugin is in '$plugin', which the package does not depend on" ;;
esac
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
