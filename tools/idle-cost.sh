#!/usr/bin/env bash
# The idle cost of the real program under Wine: tessaron.exe with its starter
# settings beside 20 windows (16 notepads, 4 winemines), then the same with one
# more window whose title changes ten times a second.
#
#   tools/idle-cost.sh [BUILD_DIR] [SECONDS]     (default build/windows-cross, 60)
#
# For each case it prints the CPU that tessaron.exe and the prefix's wineserver
# used over SECONDS (from /proc, in percent of one core: Wine's own process
# counters are stubs), the capture passes the log shows and the windows those
# passes tried to capture (captured plus failed), per minute; at the end the
# resident memory of tessaron.exe and of one of the notepads beside it, and
# the work of the whole run from its log (lines, capture passes, sampled
# snapshot lines, the shelf's bounds queries).
set -euo pipefail

build_dir=$(cd "${1:-build/windows-cross}" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ -z "${TESSARON_IN_XVFB:-}" ]]; then
  export TESSARON_IN_XVFB=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi

export WINEDEBUG=-all
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-wine.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-idle.XXXXXX")
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

# The Linux processes of this prefix whose command line holds NAME.
pids_of() {
  local pid
  for pid in $(pgrep -f "$1" || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then echo "$pid"; fi
  done
}
# User plus system clock ticks of a process.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

folder=$work/Tessaron
mkdir -p "$folder"
cp "$build_dir/tessaron.exe" "$folder/"
for file in icon.ico icon.png tessaron_logo.png config.toml; do cp "$root/assets/$file" "$folder/"; done
sed -i 's/^first_run_complete = .*/first_run_complete = true/' "$folder/config.toml"

for _ in $(seq 16); do wine notepad.exe >/dev/null 2>&1 & done
for _ in $(seq 4); do wine winemine.exe >/dev/null 2>&1 & done
sleep 15
(cd "$folder" && wine ./tessaron.exe >/dev/null 2>&1 &)
sleep 15
program=$(pids_of 'tessaron.exe' | head -n 1)
server=$(pids_of 'wineserver' | head -n 1)
[[ -n "$program" ]] || { echo "tessaron.exe did not start" >&2; exit 1; }
hz=$(getconf CLK_TCK)

# The "[capture]" lines so far, and the windows they tried: "LINES TRIED".
capture_counts() {
  grep -o '\[capture\] captured=[0-9]*, failed=[0-9]*' "$folder/tessaron.log" 2>/dev/null |
    awk -F'[=,]' '{ tried += $2 + $4 } END { printf "%d %d\n", NR, tried }'
}

measure() {
  local name=$1 p0 s0 c0 w0 p1 s1 c1 w1
  p0=$(cpu_ticks "$program"); s0=$(cpu_ticks "$server")
  read -r c0 w0 < <(capture_counts)
  sleep "$seconds"
  p1=$(cpu_ticks "$program"); s1=$(cpu_ticks "$server")
  read -r c1 w1 < <(capture_counts)
  awk -v n="$name" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v hz="$hz" \
    -v t="$seconds" 'BEGIN {
    printf "%s\ttessaron_cpu_percent\t%.2f\twineserver_cpu_percent\t%.2f\tcapture_passes_per_minute\t%.1f\tcaptures_per_minute\t%.1f\n",
      n, 100 * p / hz / t, 100 * s / hz / t, c * 60 / t, w * 60 / t }'
}

measure "20 windows"
(cd "$build_dir/bench" && wine ./ticking_window.exe >/dev/null 2>&1 &)
sleep 5
measure "20 windows and a ticking title"
# sed reads every line: head would close the pipe on the other notepads' ids.
notepad=$(pids_of 'notepad.exe' | sed -n 1p)
echo "rss_kb	$(awk '/VmRSS/ {print $2}' "/proc/$program/status")	notepad_rss_kb	$(awk '/VmRSS/ {print $2}' "/proc/$notepad/status")"
# The work done in the whole run, which two builds can be compared by when
# their CPU figures differ by less than this machine's noise.
log=$folder/tessaron.log
echo "whole_run	log_lines	$(wc -l <"$log")	capture_passes	$(grep -c '\[capture\]' "$log")	snapshot_lines	$(grep -c '\[update\] sending' "$log")	bounds_queries	$(grep -o '\[query_bounds\] #[0-9]*' "$log" | tail -n 1 | tr -dc 0-9)"
