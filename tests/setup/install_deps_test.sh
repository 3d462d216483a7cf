#!/usr/bin/env bash
# The set-up script with stand-ins for dpkg, apt-get and sudo that record their calls: where
# every package is missing and the user is not root, without sudo it names the packages, says
# that root or sudo is needed and fails without installing; with sudo it passes the
# non-interactive setting on sudo's own command line. On a set-up machine with a second
# architecture it calls no apt-get, and it installs exactly the packages missing for the
# architecture meant. Where releases name a package differently, it installs the name that the
# archive offers, after fetching the archive's lists where there are none. Last, on this
# machine, set up by the test command, it calls no apt-get.
set -u
script=$1
bash=$(command -v bash)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$dir/bin"
# The installed packages, one "name arch status" a line, in $dir/state; none to begin with.
: >"$dir/state"
cat >"$dir/bin/dpkg-query" <<FAKE
#!/bin/bash
found=1
for name in "\$@"; do
  [[ \$name == -* ]] && continue
  while read -r package arch status; do
    [ "\$package" = "\$name" ] && echo "\$package \$arch \$status" && found=0
  done <"$dir/state"
done
exit \$found
FAKE
cat >"$dir/bin/dpkg" <<'FAKE'
#!/bin/bash
[ "$1" = --print-architecture ] && echo amd64
FAKE
cat >"$dir/bin/id" <<'FAKE'
#!/bin/bash
echo 1000
FAKE
# The names the archive offers, one a line: $dir/archive, which apt-get update fetches into
# $dir/lists, from which apt-cache madison tells the versions the archive has of a name.
cat >"$dir/bin/apt-get" <<FAKE
#!/bin/bash
echo "apt-get (DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}) \$*" >>"$dir/calls"
[ "\$1" != update ] || $(command -v cp) "$dir/archive" "$dir/lists"
FAKE
cat >"$dir/bin/apt-cache" <<FAKE
#!/bin/bash
[ "\$1" = madison ] || exit 1
shift
while read -r package; do
  for name in "\$@"; do
    [ "\$package" = "\${name%%:*}" ] && echo " \$name | 1.0 | mirror stable/main amd64 Packages"
  done
done <"$dir/lists"
exit 0
FAKE
chmod +x "$dir/bin/"*
# An archive that offers every name the script lists, with its lists fetched.
sed -n '/^run_packages=(/,/^)/p; /^test_packages=(/,/^)/p' "$script" | grep -v '[()]' |
  tr -d "'" | tr -s ' |\n' '\n' | grep -v '^$' >"$dir/archive"
cp "$dir/archive" "$dir/lists"

# No sudo on the PATH.
PATH="$dir/bin" "$bash" "$script" run >"$dir/out" 2>&1
code=$?
cat "$dir/out"
[ "$code" -ne 0 ] || fail "exit code 0 without root or sudo"
grep -q "qt6-base-dev" "$dir/out" || fail "the missing packages are not named"
grep -q "root or sudo" "$dir/out" || fail "it does not say that root or sudo is needed"
[ ! -e "$dir/calls" ] || fail "apt-get ran: $(cat "$dir/calls")"

# A sudo that runs its command as it is, the way sudo does after resetting the environment.
cat >"$dir/bin/sudo" <<FAKE
#!/bin/bash
echo "sudo \$*" >>"$dir/calls"
exec env -i PATH="$dir/bin:/usr/bin:/bin" "\$@"
FAKE
chmod +x "$dir/bin/sudo"
PATH="$dir/bin:/usr/bin:/bin" "$bash" "$script" test >"$dir/out" 2>&1 || fail "with sudo: $(cat "$dir/out")"
cat "$dir/calls"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get update" "$dir/calls" ||
  fail "sudo is not given the non-interactive setting for apt-get update"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get install .*libgtest-dev" "$dir/calls" ||
  fail "sudo is not given the non-interactive setting for apt-get install"
[ "$(grep -c "^apt-get (DEBIAN_FRONTEND=noninteractive)" "$dir/calls")" -eq 2 ] ||
  fail "apt-get does not run non-interactively under sudo"

# A set-up machine with arm64 added: what is for both architectures has a line for each, and
# fonts-wine, for all, one line. Nothing is missing, so nothing runs.
packages=$(cat "$dir/archive")
[[ "$packages" == *lintian* && "$packages" == *qt6-base-dev* ]] ||
  fail "the script's package lists are not found: $packages"
for package in $packages; do
  case $package in
    fonts-*) echo "$package all installed" ;;
    *) echo "$package amd64 installed"; echo "$package arm64 installed" ;;
  esac
done >"$dir/setup"

# check NAME EXPECTED-INSTALL -- SCRIPT-ARGS...: an empty EXPECTED-INSTALL expects no call.
check() {
  local name=$1 expected=$2
  shift 3
  rm -f "$dir/calls"
  PATH="$dir/bin:/usr/bin:/bin" "$bash" "$script" "$@" >"$dir/out" 2>&1 ||
    fail "$name: $(cat "$dir/out")"
  local install
  install=$(grep -o '^apt-get (DEBIAN_FRONTEND=noninteractive) install .* --no-install-recommends .*' \
    "$dir/calls" 2>/dev/null | sed 's/.*--no-install-recommends //')
  if [ -z "$expected" ]; then
    [ ! -e "$dir/calls" ] || fail "$name: calls made: $(cat "$dir/calls")"
  else
    [ "$install" = "$expected" ] || fail "$name: installs '$install', expected '$expected'"
  fi
  echo "ok: $name"
}
cp "$dir/setup" "$dir/state"
check "a second run of the test set-up" "" -- test
check "a second run of the run set-up" "" -- run
check "named packages, for arm64 and for all" "" -- only qt6-base-dev:arm64 fonts-wine
check "named packages, natively" "" -- only qt6-base-dev libgtest-dev
grep -v '^libgtest-dev arm64' "$dir/setup" >"$dir/state"
check "missing for arm64 only" "libgtest-dev:arm64" -- only qt6-base-dev libgtest-dev:arm64
check "arm64 missing, native asked" "" -- test
grep -v '^cmake amd64' "$dir/setup" >"$dir/state"
check "installed for arm64 only" "cmake" -- run
printf 'lintian amd64 config-files\n' >>"$dir/state"
grep -v '^lintian amd64 installed' "$dir/state" >"$dir/state2" && mv "$dir/state2" "$dir/state"
check "removed, its configuration kept" "cmake lintian" -- test

# Debian 13 has Qt's SVG plugin in qt6-svg-plugins; Debian 12 in libqt6svg6, and no
# qt6-svg-plugins. Its library installed does not stand in for the plugin's package.
grep -v '^qt6-svg-plugins ' "$dir/setup" >"$dir/state"
check "a release with the plugin's package" "qt6-svg-plugins" -- run
grep -vx 'qt6-svg-plugins' "$dir/archive" >"$dir/lists"
check "a release without it" "" -- run
: >"$dir/lists"
check "no lists fetched" "qt6-svg-plugins" -- run
head -n 1 "$dir/calls" | grep -q " update" ||
  fail "the lists are not fetched before the package is chosen: $(cat "$dir/calls")"
cp "$dir/archive" "$dir/lists"
grep -v '^qt6-svg-plugins arm64' "$dir/setup" >"$dir/state"
check "for arm64, where the release has the plugin's package" "qt6-svg-plugins:arm64" -- \
  only 'qt6-svg-plugins:arm64|libqt6svg6:arm64'
grep -vx 'qt6-svg-plugins' "$dir/archive" >"$dir/lists"
check "for arm64, where it has not" "" -- only 'qt6-svg-plugins:arm64|libqt6svg6:arm64'
cp "$dir/archive" "$dir/lists"

# This machine, where the test command has installed what it needs: nothing runs, with the
# real dpkg and only apt-get and sudo standing in.
mkdir "$dir/real"
cp "$dir/bin/apt-get" "$dir/bin/sudo" "$dir/real/"
rm -f "$dir/calls"
PATH="$dir/real:$PATH" "$bash" "$script" test >"$dir/out" 2>&1 || fail "this machine: $(cat "$dir/out")"
[ ! -e "$dir/calls" ] || fail "this machine: calls made: $(cat "$dir/calls")"
echo "ok: this machine, set up"
echo "PASS"
