#!/usr/bin/env bash
# Runs every benchmark program of an optimised native build.
set -euo pipefail
build_dir=${1:-build/linux-bench}
shopt -s nullglob
ran=0
for program in "$build_dir"/bench/*_bench; do
  echo "=== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true
  ran=1
done
if ((ran == 0)); then echo "No benchmarks built yet."; fi
