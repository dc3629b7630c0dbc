#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30),
# all at once, one process each. Findings and the grown corpus stay in the
# scratch folder build-fuzz/runs/; the seed corpus in fuzz/corpus is only read.
#   fuzz/run.sh            30 s each (what CI runs)
#   fuzz/run.sh 3600       an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-30}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLE_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target fuzzers -j "$(nproc)"
RUNS="$BUILD/runs"
rm -rf "$RUNS"
mkdir -p "$RUNS"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan.supp"
pids=()
for target in fuzz/corpus/*/; do
  name=$(basename "$target")
  mkdir -p "$RUNS/$name/corpus" "$RUNS/$name/findings"
  (cd "$RUNS/$name" && "../../fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 \
     -timeout=10 -artifact_prefix=findings/ -print_final_stats=1 corpus "$PWD/../../../$target" \
     >log.txt 2>&1) &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then status=ok; else status=FAILED; failed=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$RUNS/$name/log.txt" | grep -o '[0-9]*$' || echo 0)
  printf 'fuzz %-12s %-6s %10s executions\n' "$name" "$status" "$execs"
  if [ "$status" = FAILED ]; then tail -40 "$RUNS/$name/log.txt"; fi
done
exit $failed
