#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of the two jobs, or those named:
#   run   building and running the program;
#   test  that, and building and running every test and benchmark, and making the package;
#   only PACKAGE[:ARCH]...  exactly these (for another architecture where one is named).
# A package counts as installed when it is for the architecture meant, this machine's own or
# the one named, or for all architectures. When nothing is missing, apt-get does not run.
# Without root, apt-get runs under sudo; where there is no sudo, the script says which packages
# are missing and that root or sudo is needed to install them, and fails.
set -euo pipefail

run_packages=(
  g++ cmake make
  qt6-base-dev qt6-qpa-plugins qt6-wayland libqt6svg6 fonts-dejavu-core fonts-wine
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils libx11-dev dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher openbox xdotool
  x11-xserver-utils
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

# One line per installed architecture of each name: "name arch status". With a second
# architecture added, a package of both has two lines, one of which may be missing.
native=$(dpkg --print-architecture)
names=("${packages[@]%%:*}")
status=$'\n'$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' "${names[@]}" \
  2>/dev/null || true)$'\n'
missing=()
for package in "${packages[@]}"; do
  name=${package%%:*}
  arch=$native
  [ "$name" = "$package" ] || arch=${package#*:}
  [[ "$status" == *$'\n'"$name $arch installed"$'\n'* ||
     "$status" == *$'\n'"$name all installed"$'\n'* ]] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root or sudo, and neither is available here. Install them as" >&2
    echo "root, for instance: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
# sudo resets the environment, so the setting goes on the command itself.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
