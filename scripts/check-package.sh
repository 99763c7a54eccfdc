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
# Warnings are printed; an error fails the check.
lintian --fail-on error "$deb"
echo "lintian: no error in $deb"
tests/package/installed_copy_shows_instructions.sh deb "$deb"
