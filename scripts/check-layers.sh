#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file includes a header of a layer above its own. The layers, lowest first:
#   platform <- rules <- computer <- screen <- viewer <- shell
# src/main.cpp, tools/ and bench/ stand above them all and may include any layer.
# The platform is three libraries over its one folder (src/platform/parts.txt): the system part,
# which every layer may include, and the terminal part and the fake, which only the game's main
# and the tests link; so a file of the platform includes only its own part and the system part,
# and a layer above only the system part.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform rules computer screen viewer shell)
rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo ""
}

# The platform part of a file of src/platform, by its name: system unless parts.txt names it.
platform_part() {
  local base part=system line name
  base=$(basename "${1%.*}")
  while IFS= read -r line; do
    [[ $line =~ ^[a-z]+: ]] || continue
    for name in ${line#*:}; do
      [ "$name" = "$base" ] && part=${line%%:*}
    done
  done <src/platform/parts.txt
  echo "$part"
}

status=0
for layer in "${layers[@]}"; do
  own=$(rank_of "$layer")
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/^[^"]*"([^/"]+)\/.*/\1/' <<<"${rest#*:}")
    target_rank=$(rank_of "$target")
    if [ -z "$target_rank" ]; then
      echo "$file:$line: includes \"$target/...\", which is no layer of src/"
      status=1
    elif [ "$target_rank" -gt "$own" ]; then
      echo "$file:$line: $layer includes from $target, a layer above it"
      status=1
    elif [ "$target" = platform ]; then
      header=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${rest#*:}")
      target_part=$(platform_part "$header")
      own_part=
      [ "$layer" = platform ] && own_part=$(platform_part "$file")
      if [ "$target_part" != system ] && [ "$target_part" != "$own_part" ]; then
        echo "$file:$line: ${own_part:-$layer} includes $header, of the platform's $target_part part"
        status=1
      fi
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/' "src/$layer" || true)
done

# The screen's and the viewer's tests build their records without the shell, and do not link
# it: none of their files, nor the fixture they share, includes a header of the shell.
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): a test of the screen or the viewer includes from shell"
  status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"shell/' tests/screen tests/viewer \
  tests/ui_fixture.h || true)

if [ "$status" -eq 0 ]; then
  echo "layers: every include in src/ runs down (${layers[*]}); the platform's terminal part" \
    "and its fake are included by no other part; the screen's and viewer's tests include no shell"
fi
exit "$status"
