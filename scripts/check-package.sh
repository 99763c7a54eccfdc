#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI check of what is shipped: the manual pages pass mandoc's lint, the Debian package builds,
# lintian finds no error in it, and the game unpacked from it shows its instructions on F5.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" package

# From inside man/, so that the pages' references to each other are found.
(cd man && mandoc -T lint gridpuck.6 gridpuck-analyse.1)
echo "mandoc: both manual pages are clean"

deb=$("$root/scripts/package.sh" | tail -n 1)
# One version everywhere: the project's, the package's, the Debian changelog's and the
# changelog's newest entry.
version=$(sed -nE 's/^project\(gridpuck VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
debian_version=$(sed -nE '1s/^gridpuck \(([^)]+)\).*/\1/p' packaging/changelog.Debian)
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || { echo "package version is not $version-1" >&2; exit 1; }
[ "$debian_version" = "$version-1" ] || { echo "packaging/changelog.Debian is at $debian_version, not $version-1" >&2; exit 1; }
grep -q "^## $version " CHANGELOG.md || { echo "CHANGELOG.md has no entry for $version" >&2; exit 1; }
echo "version $version in CMakeLists.txt, the package and both changelogs"
# Warnings are printed; an error fails the check.
lintian --fail-on error "$deb"
echo "lintian: no error in $deb"
tests/package/installed_copy_shows_instructions.sh deb "$deb"
