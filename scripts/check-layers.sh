#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file includes a header of a layer above its own. The layers, lowest first:
#   platform <- rules <- computer <- screen <- viewer <- shell
# src/main.cpp, tools/ and bench/ stand above them all and may include any layer.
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
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/' "src/$layer" || true)
done

if [ "$status" -eq 0 ]; then
  echo "layers: every include in src/ runs down (${layers[*]})"
fi
exit "$status"
