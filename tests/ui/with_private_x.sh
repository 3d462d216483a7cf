#!/usr/bin/env bash
# Runs a command with X sockets of its own: a private folder for the servers' sockets and a
# network namespace for their abstract ones. An X server that another test starts or stops
# meanwhile can then neither take this command's display number nor remove its socket. Without
# the rights for that (not root), the command runs as it is.
# SA_X_DISPLAY tells the command's X server (xvfb.sh) its display: with sockets of its own, this
# process's id, which the command keeps to its end, so that no other server on the machine has
# it; empty where the sockets are shared.
set -u
if [ "$(id -u)" -eq 0 ] && unshare --mount --net true 2>/dev/null; then
  mkdir -p /tmp/.X11-unix
  SA_X_DISPLAY=":$$" exec unshare --mount --net bash -c \
    'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec "$@"' bash "$@"
fi
SA_X_DISPLAY='' exec "$@"
