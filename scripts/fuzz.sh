#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a while, each with its committed seed corpus.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
#
# A program bin/fuzz_<area> takes its seeds from fuzz/<area>/corpus. New inputs go to
# BUILD_DIR/fuzz-corpus/<area> (never into the committed seeds) and crash artefacts to
# BUILD_DIR/fuzz-artifacts/<area>/. Exits non-zero when any fuzzer finds a fault.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
seconds=$2
top=$(cd "$(dirname "$0")/.." && pwd)

status=0
found=0
for fuzzer in "$build_dir"/bin/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  found=1
  area=${fuzzer##*/fuzz_}
  seeds="$top/fuzz/$area/corpus"
  work="$build_dir/fuzz-corpus/$area"
  artifacts="$build_dir/fuzz-artifacts/$area/"
  mkdir -p "$work" "$artifacts" "$seeds"
  log="$build_dir/fuzz-$area.log"
  echo "fuzz: $area for ${seconds}s (log $log)"
  "$fuzzer" "$work" "$seeds" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
    -print_final_stats=1 >"$log" 2>&1
  rc=$?
  grep -E '^Done [0-9]+ runs|stat::number_of_executed_units' "$log" | tail -2
  if [ $rc -ne 0 ]; then
    echo "fuzz: $area FAILED (exit $rc); see $log and $artifacts" >&2
    status=1
  fi
done
if [ $found -eq 0 ]; then
  echo "fuzz: no fuzz_* programs in $build_dir/bin" >&2
  exit 1
fi
exit $status
