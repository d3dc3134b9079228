#!/usr/bin/env bash
# Runs every reader's fuzz target side by side for the given number of
# seconds, starting from its seed corpus; fails when one finds a crash, a leak
# or a hang. Each target's output goes to a log beside its corpus; a summary
# line per target is printed, and the log's end when a target fails.
#   fuzz/run_fuzzers.sh <fuzz build dir> <seconds>
set -euo pipefail

build=${1:?usage: run_fuzzers.sh <fuzz build dir> <seconds>}
seconds=${2:?usage: run_fuzzers.sh <fuzz build dir> <seconds>}
readers=(csv gzip_csv xlsx)

run_one() {  # reader
  local reader=$1
  local target="$build/fuzz/fuzz_$reader"
  local seeds="$build/fuzz/seeds/$reader"
  local corpus="$build/fuzz/corpus/$reader"
  local artifacts="$build/fuzz/artifacts/$reader/"
  [ -x "$target" ] || { echo "missing $target: build the fuzz preset first" >&2; return 1; }
  mkdir -p "$corpus" "$artifacts"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "$seeds" >"$build/fuzz/fuzz_$reader.log" 2>&1
}

pids=()
for reader in "${readers[@]}"; do
  run_one "$reader" &
  pids+=($!)
done

failed=0
for i in "${!readers[@]}"; do
  reader=${readers[$i]}
  log="$build/fuzz/fuzz_$reader.log"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz_$reader: ${seconds}s, $runs runs, no finding"
  else
    failed=1
    echo "fuzz_$reader FAILED; the end of $log:"
    tail -n 40 "$log"
  fi
done
exit "$failed"
