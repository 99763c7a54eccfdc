#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/play.sh on a tree that does not compile: a copy of the sources with a syntax error
# planted in a header every part includes must end with a failure and the compiler's message
# naming that file, not with silence.
#   play_shows_compiler_errors.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
copy=$(mktemp -d /tmp/gridpuck-broken-XXXXXX)
trap 'rm -rf "$copy"' EXIT
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
echo "this is not C++;" >> "$copy/src/platform/platform.h"

set +e
"$copy/scripts/play.sh" >"$copy/out.txt" 2>"$copy/err.txt" </dev/null
status=$?
set -e
fail() { echo "$1" >&2; echo "--- stdout" >&2; cat "$copy/out.txt" >&2; echo "--- stderr" >&2; cat "$copy/err.txt" >&2; exit 1; }
[ "$status" -ne 0 ] || fail "play.sh succeeded on a broken tree"
grep -q "building the game" "$copy/out.txt" || fail "play.sh did not say that it builds"
grep -q "the build failed" "$copy/err.txt" || fail "no failure line"
grep -q "platform/platform.h:.*error" "$copy/err.txt" || fail "the compiler's error is not shown"
echo "play.sh shows the compiler's error"
