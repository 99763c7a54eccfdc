#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Before a commit: the layer and format checks, then the build and the unit tests (ctest -L
# unit), which take seconds. The real program's tests (ctest -L system) and the whole suite
# stay for before a merge: `ctest --preset release`.
#   scripts/check.sh [PRESET]   the configure preset to build and test (default release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}

scripts/check-layers.sh
scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -L unit
# Every test carries one of the two labels, so the two runs between them run them all.
unlabelled=$(ctest --preset "$preset" -N -LE '^(unit|system)$' | sed -n 's/^Total Tests: //p')
if [ "${unlabelled:-0}" -ne 0 ]; then
  echo "check: $unlabelled tests carry neither label (ctest --preset $preset -N -LE 'unit|system')"
  exit 1
fi
echo "check: layers, format and unit tests pass"
