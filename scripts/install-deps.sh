#!/usr/bin/env bash
# Installs the Debian packages that building and testing GRIDPUCK need, if any are missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libncurses-dev portaudio19-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev tmux locales)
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
