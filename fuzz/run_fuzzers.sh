#!/usr/bin/env bash
# Runs every reader's fuzz target for the given number of seconds, starting
# from its seed corpus; fails as soon as one finds a crash, a leak or a hang.
#   fuzz/run_fuzzers.sh <fuzz build dir> <seconds>
set -euo pipefail

build=${1:?usage: run_fuzzers.sh <fuzz build dir> <seconds>}
seconds=${2:?usage: run_fuzzers.sh <fuzz build dir> <seconds>}

for reader in csv gzip_csv xlsx; do
  target="$build/fuzz/fuzz_$reader"
  seeds="$build/fuzz/seeds/$reader"
  corpus="$build/fuzz/corpus/$reader"
  artifacts="$build/fuzz/artifacts/$reader/"
  [ -x "$target" ] || { echo "missing $target: build the fuzz preset first" >&2; exit 1; }
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz_$reader: ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "$seeds"
done
