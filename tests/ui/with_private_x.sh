#!/usr/bin/env bash
# Runs a command with X sockets of its own: a private folder for the servers' sockets and a
# network namespace for their abstract ones. An X server that another test starts or stops
# meanwhile can then neither take this command's display number nor remove its socket. Without
# the rights for that (not root), the command runs as it is.
set -u
if [ "$(id -u)" -eq 0 ] && unshare --mount --net true 2>/dev/null; then
  mkdir -p /tmp/.X11-unix
  exec unshare --mount --net bash -c \
    'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec "$@"' bash "$@"
fi
exec "$@"
