#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that GRIDPUCK needs, if any are missing:
#   install-deps.sh          what building and playing the game needs
#   install-deps.sh test     that and the test and benchmark libraries, and tmux for the
#                            end-to-end tests
#   install-deps.sh package  what building the Debian package and checking it needs
#   install-deps.sh check    what CI's further checks need: clang with its sanitizer and
#                            libFuzzer runtimes
set -euo pipefail
build=(g++ cmake ninja-build pkg-config libncurses-dev portaudio19-dev)
test=(libgtest-dev libgmock-dev googletest libbenchmark-dev tmux locales)
package=(dpkg-dev lintian mandoc tmux)
check=(clang libclang-rt-14-dev clang-format)
case ${1:-play} in
  play)    packages=("${build[@]}") ;;
  test)    packages=("${build[@]}" "${test[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  check)   packages=("${build[@]}" "${test[@]}" "${check[@]}") ;;
  *)       echo "usage: $0 [play|test|package|check]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
