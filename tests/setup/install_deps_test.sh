#!/usr/bin/env bash
# The set-up script on a machine where every package is missing and the user is not root:
# without sudo it names the packages, says that root or sudo is needed and fails without
# installing; with sudo it passes the non-interactive setting on sudo's own command line.
set -u
script=$1
bash=$(command -v bash)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$dir/bin"
cat >"$dir/bin/dpkg-query" <<'FAKE'
#!/bin/bash
exit 1
FAKE
cat >"$dir/bin/id" <<'FAKE'
#!/bin/bash
echo 1000
FAKE
cat >"$dir/bin/apt-get" <<FAKE
#!/bin/bash
echo "apt-get (DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}) \$*" >>"$dir/calls"
FAKE
chmod +x "$dir/bin/"*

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
echo "PASS"
