#!/usr/bin/env bash
# The reader of the system's apt sources (scripts/apt-sources.sh) on a made-up set-up, through
# APT_CONFIG: one-line entries with and without options, in sources.list and sources.list.d;
# deb822 stanzas, a disabled one, one of source packages alone, one whose key stands inline, and
# keys written in lower case. Only the enabled sources of binary packages come out, each with
# its URIs, suites, components and keyring file.
#   apt_sources_test.sh APT_SOURCES_SH
set -u
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/sources.list.d"
cat >"$dir/apt.conf" <<CONF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d/";
CONF
cat >"$dir/sources.list" <<'LIST'
# deb http://commented.example/archive bookworm main
deb [arch=amd64 signed-by=/keys/a.gpg] http://a.example/archive bookworm main contrib
deb-src http://a.example/archive bookworm main
  deb http://b.example/security bookworm-security main
LIST
cat >"$dir/sources.list.d/extra.list" <<'LIST'
deb [ signed-by=/keys/c.gpg ] http://c.example/extra stable main
LIST
cat >"$dir/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://d.example/archive http://mirror.example/archive
Suites: trixie trixie-updates
Components: main non-free-firmware
Signed-By: /keys/d.gpg

Types: deb
URIs: http://off.example/archive
Suites: trixie
Enabled: no

Types: deb-src
URIs: http://src.example/archive
Suites: trixie
Components: main
SOURCES
cat >"$dir/sources.list.d/inline.sources" <<'SOURCES'
types: deb deb-src
uris: http://e.example/archive
suites: trixie-security
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 -----END PGP PUBLIC KEY BLOCK-----
SOURCES
expected=$(printf '%s\t%s\t%s\t%s\n' \
  http://a.example/archive bookworm 'main contrib' /keys/a.gpg \
  http://b.example/security bookworm-security main '' \
  http://c.example/extra stable main /keys/c.gpg \
  'http://d.example/archive http://mirror.example/archive' 'trixie trixie-updates' \
  'main non-free-firmware' /keys/d.gpg \
  http://e.example/archive trixie-security main '')
# shellcheck disable=SC2016 # the inner shell expands it
got=$(APT_CONFIG="$dir/apt.conf" bash -c '. "$1" && apt_sources' bash "$script")
if [ "$got" != "$expected" ]; then
  echo "FAIL: the sources read:"
  cat -A <<<"$got"
  echo "expected:"
  cat -A <<<"$expected"
  exit 1
fi
echo "PASS"
