#!/usr/bin/env bash
# Runs every fuzz program of a linux-fuzz build for RUNS executions each
# (default 10 million), starting from the committed seeds in tests/fuzz/corpus,
# and prints the executions and crashes per target.
#   tools/fuzz.sh build/linux-fuzz            all targets
#   TARGETS="groups_load utf8_decode" RUNS=100000 tools/fuzz.sh build/linux-fuzz
#   SECONDS_EACH=300 tools/fuzz.sh build/linux-fuzz   also stop each target after 5 minutes
#   WORKERS=2 tools/fuzz.sh build/linux-fuzz   two programs per target share the RUNS
#     and one corpus folder (libFuzzer reloads what the other finds), one per core
#   tools/fuzz.sh build/linux-fuzz groups_load FILE...   replays FILEs through one target;
#     other arguments (libFuzzer's flags, a corpus folder) go to that program too
# New inputs and crash files go to build/fuzz/<target>/, never into the folder
# it runs from. A crash stops that target's run (libFuzzer's way); its file is
# the input to add to the corpus once the fault is fixed. The exit code is 1
# when any target crashed.
set -uo pipefail

build=${1:-build/linux-fuzz}
runs=${RUNS:-10000000}
workers=${WORKERS:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/fuzz

if (($# >= 3)); then
  name=$2
  shift 2
  program=$build/tests/fuzz/fuzz_$name
  [[ -x $program ]] || { echo "No $program: build the linux-fuzz preset first." >&2; exit 2; }
  mkdir -p "$work/$name/crashes"
  exec "$program" -artifact_prefix="$work/$name/crashes/" "$@"
fi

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
  before=$(find "$work/$name/crashes" -type f | wc -l)
  # The first directory collects new inputs; the seeds are only read.
  limit=()
  if [[ -n ${SECONDS_EACH:-} ]]; then limit=(-max_total_time="$SECONDS_EACH"); fi
  logs=()
  pids=()
  for ((worker = 1; worker <= workers; worker++)); do
    log=$work/$name/log.txt
    if ((worker > 1)); then log=$work/$name/log-$worker.txt; fi
    logs+=("$log")
    "$program" -runs="$(((runs + workers - 1) / workers))" "${limit[@]}" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$work/$name/crashes/" "$work/$name/corpus" "$root/tests/fuzz/corpus/$name" > "$log" 2>&1 &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  executions=0
  for log in "${logs[@]}"; do
    done_here=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    executions=$((executions + ${done_here:-0}))
  done
  crashes=$(($(find "$work/$name/crashes" -type f | wc -l) - before))
  if ((status != 0 && crashes == 0)); then crashes=1; fi  # stopped by a crash it could not save
  printf '%-16s executions %11s   crashes %d\n' "$name" "$executions" "$crashes"
  if ((crashes > 0)); then
    failed=1
    echo "  see ${logs[*]} and $work/$name/crashes/"
  fi
done
exit $failed
