#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a bounded time, starting from the kept corpus and from seeds freshly written by
# the game's writers. Prints executions and coverage per target; exits non-zero on any finding.
#
#   scripts/fuzz.sh [TARGET...]        every target when none is named (saved_game, scores, ...)
#   GRIDPUCK_FUZZ_SECONDS=600          seconds per target (default 40)
#   GRIDPUCK_FUZZ_JOBS=2               targets run at the same time (default 2)
#   GRIDPUCK_FUZZ_OUT=DIR              where the working corpora, logs and findings go
#                                      (default build/clang-fuzz/runs)
# A finding is left as DIR/<target>/crash-* (or leak-, timeout-, oom-): replay it with
#   build/clang-fuzz/fuzz/fuzz_<target> FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${GRIDPUCK_FUZZ_SECONDS:-40}
jobs=${GRIDPUCK_FUZZ_JOBS:-2}
out=${GRIDPUCK_FUZZ_OUT:-$root/build/clang-fuzz/runs}

cmake --preset clang-fuzz >/dev/null
cmake --build --preset clang-fuzz >/dev/null
bin=build/clang-fuzz/fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi

rm -rf "$out"
mkdir -p "$out/seeds"
"$bin/write_seed_corpus" "$out/seeds" >/dev/null

run_target() {
  local target=$1 dir=$out/$1
  mkdir -p "$dir/corpus"
  # The first folder takes what the fuzzer finds new; the others are only read.
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$root/$bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 corpus "$root/fuzz/corpus/$target" "$out/seeds/$target" \
      >"$dir/log" 2>&1) || true
}

export -f run_target
export out seconds root bin
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'

failed=0
printf '%-15s %12s %10s %8s %6s  %s\n' target executions exec/s cov ft result
for target in "${targets[@]}"; do
  dir=$out/$target
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
                                       -o -name 'oom-*' \) | wc -l)
  result=ok
  if [ "$findings" -gt 0 ] || ! grep -q '^Done [0-9]* runs' "$dir/log"; then
    result="FOUND ($dir)"
    failed=1
    grep -E 'fuzz check failed|ERROR: |SUMMARY: ' "$dir/log" | head -5 || true
  fi
  printf '%-15s %12s %10s %8s %6s  %s\n' "$target" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
    "${ft:-?}" "$result"
done
exit $failed
