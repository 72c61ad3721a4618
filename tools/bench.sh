#!/usr/bin/env bash
# Runs every benchmark program of an optimised native build. A program that
# fails does not keep the others from running; the script then fails and names it.
set -euo pipefail
build_dir=${1:-build/linux-bench}
shopt -s nullglob
ran=0
failed=()
for program in "$build_dir"/bench/*_bench; do
  echo "=== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true || failed+=("$(basename "$program")")
  ran=1
done
if ((ran == 0)); then echo "No benchmarks built yet."; fi
if ((${#failed[@]} > 0)); then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
