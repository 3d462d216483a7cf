# shellcheck shell=bash
# Sourced by the scripts that need root for one command (apt-get, mount, chroot):
#   as_root COMMAND [ARG...]   runs COMMAND as root: as it is for root, else under sudo.
#   can_be_root                 succeeds when as_root can run a command: root, or sudo there.
# sudo resets the environment, so a setting COMMAND needs goes on its own command line through
# env, as in: as_root env DEBIAN_FRONTEND=noninteractive apt-get update
# Where there is neither root nor sudo, as_root says so on standard error and returns 1.

can_be_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "'$*' needs root or sudo, and neither is available here" >&2
    return 1
  fi
}
