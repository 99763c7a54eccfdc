#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file is not laid out as .clang-format says; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.h' '*.cpp' | xargs clang-format --style=file --dry-run --Werror
echo "format: every C++ file follows .clang-format"
