#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds GRIDPUCK (installing any missing Debian package first) and starts it in this terminal.
# Only the game is built, in build/play, so the test libraries are not needed. The game keeps
# its files in the directory it is started from. Any arguments are passed to the game (for
# example: scripts/play.sh S for a silent game).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

# One line that counts the build's steps ([12/64]) in place of the compiler's command lines;
# nothing when the output is not a terminal.
show_progress() {
  local line
  if [ ! -t 1 ]; then
    cat >/dev/null
    return
  fi
  while IFS= read -r line; do
    case $line in
      \[*/*\]\ *) printf '\r  %s ' "${line%%]*}]" ;;
    esac
  done
  printf '\r\033[K'
}

# What went wrong: from the first failed step on when the compiler failed, otherwise the whole
# log (a failed configuration); the step counter lines left out.
failure_messages() {
  if grep -q '^FAILED: ' "$1"; then
    sed -n '/^FAILED: /,$p' "$1"
  else
    cat "$1"
  fi | grep -v '^\[[0-9]*/[0-9]*\] '
}

echo "building the game in build/play (the first time takes a minute or two)..."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
(cd "$root" && cmake --preset play && cmake --build --preset play --target gridpuck) 2>&1 |
  tee "$log" | show_progress
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "the build failed; the compiler said:" >&2
  failure_messages "$log" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec "$root/build/play/gridpuck" "$@"
