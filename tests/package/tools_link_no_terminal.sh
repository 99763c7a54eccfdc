#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tools never open a terminal or a sound device, so the built programs link neither the
# terminal's libraries (ncurses, tinfo) nor the sound library (PortAudio). The game, which does
# link them, is looked at first, so a change in how ldd names them cannot pass unseen.
#   tools_link_no_terminal.sh GAME TOOL...
set -euo pipefail
game=$1
shift
terminal_or_sound='lib(ncurses|tinfo|portaudio)'

libraries() {
  ldd "$1" | awk '{ print $1 }'
}

status=0
for library in ncurses portaudio; do
  if ! libraries "$game" | grep -Eq "lib$library"; then
    echo "$game does not link lib$library: the check cannot tell a terminal library"
    status=1
  fi
done
for tool in "$@"; do
  found=$(libraries "$tool" | grep -E "$terminal_or_sound" || true)
  if [ -n "$found" ]; then
    echo "$tool links the terminal or the sound library:" $found
    status=1
  else
    echo "$tool: no terminal or sound library"
  fi
done
exit "$status"
