#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed program on its own: installs the build into a temporary prefix (or unpacks a
# Debian package), copies that tree to a second place so that nothing can be found through
# the build or the first prefix, runs the copied gridpuck in an empty directory inside tmux and
# checks that F5 shows the first page of the instructions.
#   installed_copy_shows_instructions.sh install BUILD_DIR
#   installed_copy_shows_instructions.sh deb PACKAGE.deb
set -euo pipefail
mode=$1 source=$2

work=$(mktemp -d /tmp/gridpuck-installed-XXXXXX)
socket="gridpuck-installed-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  sleep 0.2; rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }
}
trap cleanup EXIT

case $mode in
  install) cmake --install "$source" --prefix "$work/prefix" >/dev/null
           tree="$work/prefix" ;;
  deb)     dpkg-deb -x "$source" "$work/unpacked"
           tree="$work/unpacked/usr" ;;
  *)       echo "unknown mode $mode" >&2; exit 2 ;;
esac
cp -a "$tree" "$work/moved"
rm -rf "$work/prefix" "$work/unpacked"
test -f "$work/moved/share/gridpuck/GRIDPUCK.DOC"
# bin/ from cmake --install, games/ in the Debian package.
for program in "$work"/moved/{bin,games}/gridpuck; do
  [ -x "$program" ] && break
done
test -x "$program"
# The players' documents are installed and the developers' are not; the manual pages' footer
# names GRIDPUCK and the version the program gives.
docs="$work/moved/share/doc/gridpuck"
grep -q '^## How to play' "$docs/README.md"
if [ -e "$docs/DEVELOPING.md" ] || grep -qE '^#+ (Benchmarks|Layout|Checks beyond)' "$docs/README.md"; then
  echo "the developers' documents are installed in $docs" >&2
  exit 1
fi
version=$("$program" --version | sed -n '1s/^gridpuck //p')
for page in "$work"/moved/share/man/man6/gridpuck.6.gz "$work"/moved/share/man/man1/gridpuck-analyse.1.gz; do
  zcat "$page" | grep -qxF ".Os GRIDPUCK $version" || { echo "$page: footer is not GRIDPUCK $version" >&2; exit 1; }
done
mkdir "$work/empty"

screen() { tmux -L "$socket" capture-pane -p -t e2e:game; }
# Waits up to five seconds for the text on the screen.
wait_for() {
  for _ in $(seq 250); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.02
  done
  echo "not on the screen: $1" >&2
  screen >&2
  return 1
}

tmux -L "$socket" new-session -d -s e2e -n game -x 80 -y 25 \
  "cd '$work/empty' && env LANG=C.UTF-8 GRIDPUCK_AUDIO=off '$program' S; sleep 30"
wait_for "PRESS SPACE BAR TO BEGIN-"
# The title screen throws keys away until its marker turns: press until the first question.
for _ in $(seq 20); do
  tmux -L "$socket" send-keys -t e2e:game Space
  screen | grep -qF "NO. OF BOARD COLS" && break
  sleep 0.25
done
wait_for "NO. OF BOARD COLS"
tmux -L "$socket" send-keys -t e2e:game F5
wait_for "G R I D P U C K   -   INSTRUCTIONS"
wait_for "HIT SPACE BAR TO SCROLL, ESC TO EXIT"
echo "the installed copy shows the instructions ($mode)"
