#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds GRIDPUCK and every test (installing any missing Debian package first) and runs them.
# Arguments go to the configure step (CI passes -DGRIDPUCK_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" test
cmake --preset release "$@"
cmake --build build/release
ctest --preset release
