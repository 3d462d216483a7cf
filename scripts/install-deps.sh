#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of the two jobs, or those named:
#   run   building and running the program;
#   test  that, and building and running every test and benchmark, and making the package;
#   only PACKAGE[:ARCH]...  exactly these (for another architecture where one is named).
# A package counts as installed when it is for the architecture meant, this machine's own or
# the one named, or for all architectures. When nothing is missing, apt-get does not run.
# Without root, apt-get runs under sudo; where there is no sudo, the script says which packages
# are missing and that root or sudo is needed to install them, and fails.
# Where Debian releases name a package differently, the lists give the names as NEW|OLD: the
# first name this system's archive offers is the one meant (Debian 13 has Qt's SVG image plugin
# in qt6-svg-plugins, Debian 12 in libqt6svg6); each name may name its architecture, as in
# 'qt6-svg-plugins:arm64|libqt6svg6:arm64'.
set -euo pipefail
here=${BASH_SOURCE[0]%/*}
[ "$here" != "${BASH_SOURCE[0]}" ] || here=.
# shellcheck source=scripts/as-root.sh
source "$here/as-root.sh"

run_packages=(
  g++ cmake make
  qt6-base-dev qt6-qpa-plugins qt6-wayland 'qt6-svg-plugins|libqt6svg6' fonts-dejavu-core fonts-wine
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils x11-apps libx11-dev dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher openbox xdotool x11-xserver-utils weston
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base gir1.2-gstreamer-1.0
  python3-gi python3-numpy
  desktop-file-utils dpkg-dev file lintian appstream
)

usage() {
  echo "usage: $0 run|test|only PACKAGE[:ARCH]..." >&2
  exit 2
}
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  only)
    shift
    [ $# -gt 0 ] || usage
    packages=("$@")
    ;;
  *) usage ;;
esac

# The name an entry NEW|OLD means: the first of which the archive's lists have a version (the
# first when it is installed, without asking apt); none where the lists have none, as where
# they are not fetched yet.
resolve() {
  local name offered
  local -a names
  IFS='|' read -r -a names <<<"$1"
  if [ ${#names[@]} -eq 1 ] ||
    dpkg-query -W -f='${db:Status-Status}\n' "${names[0]}" 2>/dev/null | grep -qx installed; then
    echo "${names[0]}"
    return
  fi
  offered=$'\n'$(apt-cache madison "${names[@]}" 2>/dev/null | awk '{ print $1 }')$'\n'
  for name in "${names[@]}"; do
    if [[ $offered == *$'\n'"$name"$'\n'* ]]; then
      echo "$name"
      return
    fi
  done
}

# One line per installed architecture of each name: "name arch status". With a second
# architecture added, a package of both has two lines, one of which may be missing.
native=$(dpkg --print-architecture)
unresolved=()
resolved=()
for package in "${packages[@]}"; do
  name=$(resolve "$package")
  if [ -n "$name" ]; then resolved+=("$name"); else unresolved+=("$package"); fi
done
missing=("${unresolved[@]}")
if [ ${#resolved[@]} -gt 0 ]; then
  names=("${resolved[@]%%:*}")
  status=$'\n'$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' \
    "${names[@]}" 2>/dev/null || true)$'\n'
  for package in "${resolved[@]}"; do
    name=${package%%:*}
    arch=$native
    [ "$name" = "$package" ] || arch=${package#*:}
    [[ "$status" == *$'\n'"$name $arch installed"$'\n'* ||
       "$status" == *$'\n'"$name all installed"$'\n'* ]] || missing+=("$package")
  done
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if ! can_be_root; then
  echo "These Debian packages are missing: ${missing[*]//|/ or }" >&2
  echo "Installing them needs root or sudo, and neither is available here. Install them as" >&2
  echo "root, for instance: apt-get install ${missing[*]%%|*}" >&2
  exit 1
fi

echo "Installing: ${missing[*]//|/ or }"
# sudo resets the environment, so the setting goes on the command itself.
as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# With the archive's lists fetched, each name is the one this release offers.
install=()
for package in "${missing[@]}"; do
  name=$(resolve "$package")
  install+=("${name:-${package##*|}}")
done
as_root env DEBIAN_FRONTEND=noninteractive \
  apt-get install -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "${install[@]}"
