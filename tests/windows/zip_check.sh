# shellcheck shell=bash
# Sourced by the checks of the zip for Windows users: `dir`, a folder of their own that goes when
# they end; fail, which says a failed check and counts it in `failures`; and unpack_zip ZIP
# FOLDER, which ends the check where the zip does not unpack.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
unpack_zip() {
  (cd "$2" && unzip -q "$1") || {
    echo "FAIL: the zip does not unpack"
    exit 1
  }
}
