#!/usr/bin/env bash
# Builds GRIDPUCK (installing any missing Debian package first) and starts it in this terminal.
# The game keeps its files in the directory it is started from. Any arguments are passed to the
# game (for example: scripts/play.sh S for a silent game).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build build/release --target gridpuck >/dev/null)
exec "$root/build/release/gridpuck" "$@"
