#!/usr/bin/env bash
# Runs every fuzz program of a linux-fuzz build for RUNS executions each
# (default 10 million), starting from the committed seeds in tests/fuzz/corpus,
# and prints the executions and crashes per target.
#   tools/fuzz.sh build/linux-fuzz            all targets
#   TARGETS="groups_load utf8_decode" RUNS=100000 tools/fuzz.sh build/linux-fuzz
#   SECONDS_EACH=300 tools/fuzz.sh build/linux-fuzz   also stop each target after 5 minutes
# New inputs and crash files go to build/fuzz/<target>/. A crash stops that
# target's run (libFuzzer's way); its file is the input to add to the corpus
# once the fault is fixed. The exit code is 1 when any target crashed.
set -uo pipefail

build=${1:-build/linux-fuzz}
runs=${RUNS:-10000000}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/fuzz

targets=()
if [[ -n ${TARGETS:-} ]]; then
  read -r -a targets <<< "$TARGETS"
else
  for program in "$build"/tests/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi
if ((${#targets[@]} == 0)); then
  echo "No fuzz programs in $build/tests/fuzz: build the linux-fuzz preset first." >&2
  exit 2
fi

# The line patches write a file per input: in memory they run faster than on disk.
if [[ -z ${TMPDIR:-} && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

failed=0
for name in "${targets[@]}"; do
  program=$build/tests/fuzz/fuzz_$name
  mkdir -p "$work/$name/corpus" "$work/$name/crashes"
  log=$work/$name/log.txt
  before=$(find "$work/$name/crashes" -type f | wc -l)
  # The first directory collects new inputs; the seeds are only read.
  limit=()
  if [[ -n ${SECONDS_EACH:-} ]]; then limit=(-max_total_time="$SECONDS_EACH"); fi
  "$program" -runs="$runs" "${limit[@]}" -timeout=20 -print_final_stats=1 -artifact_prefix="$work/$name/crashes/" \
    "$work/$name/corpus" "$root/tests/fuzz/corpus/$name" > "$log" 2>&1
  status=$?
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  crashes=$(($(find "$work/$name/crashes" -type f | wc -l) - before))
  if ((status != 0 && crashes == 0)); then crashes=1; fi  # stopped by a crash it could not save
  printf '%-16s executions %11s   crashes %d\n' "$name" "${executions:-?}" "$crashes"
  if ((crashes > 0)); then
    failed=1
    echo "  see $log and $work/$name/crashes/"
  fi
done
exit $failed
