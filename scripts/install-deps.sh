#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of the two jobs:
#   run   building and running the program;
#   test  that, and building and running every test and benchmark, and making the package.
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
  desktop-file-utils dpkg-dev file lintian appstream
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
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
