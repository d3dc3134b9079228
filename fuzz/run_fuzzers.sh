#!/usr/bin/env bash
# Runs every fuzz target (the table readers and the other parsers of bytes
# from outside) side by side for the given number of seconds, starting from
# its seed corpus; fails when one finds a crash, a leak or a hang. Each target's output goes to a log beside its corpus; a summary
# line per target is printed, and the log's end when a target fails.
#   fuzz/run_fuzzers.sh <fuzz build dir> <seconds>
set -euo pipefail

build=${1:?usage: run_fuzzers.sh <fuzz build dir> <seconds>}
seconds=${2:?usage: run_fuzzers.sh <fuzz build dir> <seconds>}
targets=(csv gzip_csv xlsx s3_replies content_disposition user_record condition_name)

run_one() {  # target
  local name=$1
  local target="$build/fuzz/fuzz_$name"
  local seeds="$build/fuzz/seeds/$name"
  local corpus="$build/fuzz/corpus/$name"
  local artifacts="$build/fuzz/artifacts/$name/"
  [ -x "$target" ] || { echo "missing $target: build the fuzz preset first" >&2; return 1; }
  mkdir -p "$corpus" "$artifacts"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "$seeds" >"$build/fuzz/fuzz_$name.log" 2>&1
}

pids=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  log="$build/fuzz/fuzz_$name.log"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz_$name: ${seconds}s, $runs runs, no finding"
  else
    failed=1
    echo "fuzz_$name FAILED; the end of $log:"
    tail -n 40 "$log"
  fi
done
exit "$failed"
