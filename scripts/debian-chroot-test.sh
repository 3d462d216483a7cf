#!/usr/bin/env bash
# Tests on Debian 13 "trixie", from a system of another release (Debian 12), in chroots kept in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/spatial-averaging/
#     debian-13-base     a minimal system, made once with debootstrap from the Debian mirror that
#                        this system's own apt sources name;
#     debian-13-chroot   a copy of it where the tests run, with what they installed and their
#                        build folders, kept between runs so that a later run builds only what
#                        changed.
# Both are brought up to date when they are a week old.
#   1. In debian-13-chroot, ./test.sh --native as a newcomer's would run: it installs the
#      packages it lacks, then builds and runs every test in the release and sanitized builds.
#      The sources go in as a copy of the files git tracks and the new ones it does not ignore
#      (where git is not there, every file but the build folders).
#   2. The Debian package made from this system's build-test/ (./test.sh makes it): installed
#      with apt into a fresh copy of debian-13-base, the program starts on an X server, shows its
#      window with its icon, and ends with exit code 0 when the window is closed.
# Making and entering a chroot needs root: without root, or sudo that asks no password, the
# script says that it skips these tests, and ends with success.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/apt-sources.sh
source scripts/apt-sources.sh

suite=trixie
name="Debian 13 ($suite)"
base_cache=${XDG_CACHE_HOME:-$HOME/.cache}
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    exec sudo -n env XDG_CACHE_HOME="$base_cache" bash "$0" "$@"
  fi
  echo "$name tests: skipped: the chroots they run in need root rights (root, or sudo without" \
    "a password), and this user has none"
  exit 0
fi
cache=$base_cache/spatial-averaging
base=$cache/debian-13-base
root=$cache/debian-13-chroot
clean=$cache/debian-13-clean
recipe="debootstrap --variant=minbase $suite"
mkdir -p "$cache"
# One run at a time: another checkout's would copy its sources over this one's.
exec 9>"$cache/debian-13.lock"
if ! flock -n 9; then
  echo "$name: waiting for another run of these tests to end" >&2
  flock 9
fi
work=$(mktemp -d)
trap 'rm -rf "$work" "$clean"' EXIT

# The URI of the first binary source of this system that serves a suite ending in $1 (an empty
# ending: the release itself).
system_uri() {
  local codename uris suites _
  # shellcheck source=/dev/null
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  while IFS=$'\t' read -r uris suites _; do
    if [[ " $suites " == *" $codename$1 "* ]]; then
      echo "${uris%% *}"
      return
    fi
  done < <(apt_sources)
}

# enter DIR COMMAND: runs the shell command in the chroot DIR, as root, with the mounts that X,
# D-Bus and the tests need, and the chroot's root a mount of its own, so that a test can make
# a namespace of its own inside (tests/ui/with_private_x.sh). They are in a mount namespace of
# the command's: no one else sees them, and they go when it ends, however it ends; the trap
# unmounts them before.
# With APT_CACHE set, that folder is the chroot's cache of downloaded packages.
enter() {
  cp /etc/resolv.conf "$1/etc/resolv.conf"
  # shellcheck disable=SC2016 # the inner shell expands it
  unshare --mount --propagation private -- bash -euo pipefail -c '
    dir=$1
    trap "umount -R \"\$dir\" 2>/dev/null || true" EXIT
    # The chroot its own mount, so that its root is one: unshare inside needs that.
    mount --bind "$dir" "$dir"
    mount -t proc proc "$dir/proc"
    mount -t sysfs sysfs "$dir/sys"
    mount --rbind /dev "$dir/dev"
    mount -t tmpfs -o mode=1777 shm "$dir/dev/shm"
    [ -z "${APT_CACHE:-}" ] || mount --bind "$APT_CACHE" "$dir/var/cache/apt/archives"
    chroot "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive TERM="${TERM:-dumb}" bash -euo pipefail -c "$2"
  ' bash "$1" "$2"
}

make_base() {
  local mirror security new=$base.new
  mirror=$(system_uri "")
  security=$(system_uri -security)
  if [ -z "$mirror" ]; then
    echo "$name: this system's apt sources name no Debian mirror" >&2
    exit 1
  fi
  scripts/install-deps.sh only debootstrap
  echo "$name: making a minimal system in $base from $mirror (a minute or two)" >&2
  rm -rf "$new" "$base" "$root"
  debootstrap --variant=minbase "$suite" "$new" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -n 20 "$work/debootstrap.log" >&2
    exit 1
  }
  rm -f "$new/etc/apt/sources.list"
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    if [ -n "$security" ]; then
      printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
      printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi
  } >"$new/etc/apt/sources.list.d/debian.sources"
  enter "$new" 'apt-get update -qq && apt-get dist-upgrade -y -qq'
  mkdir -p "$new/build"
  echo "$recipe" >"$new/.complete"
  mv "$new" "$base"
}

if [ ! -f "$base/.complete" ] || [ "$(cat "$base/.complete")" != "$recipe" ]; then
  make_base
fi
if [ ! -f "$root/.complete" ]; then
  echo "$name: the tests' chroot in $root, a copy of $base" >&2
  rm -rf "$root"
  cp -a "$base" "$root"
fi
for dir in "$base" "$root"; do
  if [ -n "$(find "$dir/.complete" -mtime +6)" ]; then
    echo "$name: $dir is older than a week: bringing it up to date" >&2
    enter "$dir" 'apt-get update -qq && apt-get dist-upgrade -y -qq'
    touch "$dir/.complete"
  fi
done

# The sources as they are now, over those of the last run, with their times kept, so that the
# build folders inside (kept) rebuild only what changed; the files no longer there go.
src=$root/build/src
mkdir -p "$src"
files=$work/files
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # shellcheck disable=SC2016 # the inner shell expands it
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh
else
  find . \( -path './build*' -o -path ./.git \) -prune -o -type f -printf '%P\0'
fi | sort -z >"$files"
tar --null -T "$files" -cf - | tar -C "$src" -xf -
(cd "$src" && find . -path './build*' -prune -o -type f -printf '%P\0' | sort -z |
  comm -z -23 - "$files" | xargs -0 -r rm -f --)

started=$SECONDS
echo "$name: ./test.sh --native in $root" >&2
enter "$root" 'cd /build/src && ./test.sh --native'
echo "$name: the tests passed in $((SECONDS - started)) s" >&2

if [ ! -f build-test/CPackConfig.cmake ] || [ ! -x build-test/tests/ui/send_wm_delete ]; then
  echo "$name: the package check is skipped: there is no build-test/ here (./test.sh makes it)"
  exit 0
fi
started=$SECONDS
cpack -G DEB -B "$work/package" --config build-test/CPackConfig.cmake >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
package=$(cd "$work/package" && ls ./*.deb)
package=${package#./}
echo "$name: $package, made here, in a fresh copy of $base" >&2
rm -rf "$clean"
cp -a "$base" "$clean"
mkdir "$clean/package"
cp "$work/package/$package" tests/ui/with_private_x.sh tests/ui/program_starts_under_x.sh \
  tests/ui/xvfb.sh tests/ui/program.sh build-test/tests/ui/send_wm_delete "$clean/package/"
# Installed as a user installs it, with what it recommends; then what the check needs. dpkg
# need not sync what it writes to a system that is thrown away afterwards.
APT_CACHE=$root/var/cache/apt/archives enter "$clean" '
  apt_install() {
    apt-get -o Dpkg::Options::=--force-unsafe-io install -y -qq "$@" >/package/apt.log 2>&1 ||
      { cat /package/apt.log; exit 1; }
  }
  apt_install ./package/'"$package"'
  spatial-averaging --version
  apt_install --no-install-recommends xvfb xauth x11-utils x11-apps
  /package/with_private_x.sh /package/program_starts_under_x.sh /usr/bin/spatial-averaging \
    /package/send_wm_delete
'
echo "$name: the package of this system installs and runs there ($((SECONDS - started)) s)" >&2
