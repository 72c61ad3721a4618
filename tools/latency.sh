#!/usr/bin/env bash
# How long the real program takes to answer, under Wine: tessaron.exe beside
# two notepads and a regedit, on a virtual display of its own in a throwaway
# prefix. The measurements:
#
#   hotkey       a group hotkey (Alt+Shift+N) sent, to the first window minimised or restored
#   hotkey-heard the same, from the moment the program heard the key ("[hotkey] Pressed")
#   active       a hotkey heard, to the shelf drawing the new active group ("[active] Drawing")
#   click        a click on a group's tile sent, to the first window minimised or restored
#   click-heard  the same, from the moment the shelf heard the click ("[expand] GroupClicked")
#   open         a window of a new program appearing, to the shelf laying out its
#                new card (the first "[bounds] MEASURED" line naming the card);
#                eight programs, twice
#
# What lies between "sent" and "heard" is xdotool and the X server handing the
# input to Wine, which a person's input does not pay in the same way.
#
#   tools/latency.sh [BUILD_DIR] [HOTKEYS] [CLICKS]   (default build/windows-cross, 16, 8)
#
# Inputs come at random moments against the worker's poll (0.6 to 1.6 s
# apart). Window states come from window_states.exe (built beside the Win32
# tests), which looks at every top-level window each millisecond and stamps
# what changed with the wall clock the script reads too. Prints each sample,
# then the median and range of each measurement; the run's files stay in
# build/latency/.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)
hotkeys=${2:-16}
clicks=${3:-8}

if [[ -z "${TESSARON_LATENCY_IN_XVFB:-}" ]]; then
  export TESSARON_LATENCY_IN_XVFB=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24 -br' "$0" "$build_dir" "$hotkeys" "$clicks"
fi

EXE=$build_dir/tessaron.exe
PROBE=${PROBE:-$build_dir/tessaron-probe.exe}
WATCH=${WATCH:-$build_dir/wine-tests/window_states.exe}
OUT=$root/build/latency
ASSETS=$root/assets
LOG=/dev/null

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

for file in "$EXE" "$PROBE" "$WATCH"; do
  [[ -f "$file" ]] || { echo "missing $file: build the Windows programs and Win32 tests first" >&2; exit 2; }
done

rm -rf "$OUT"
mkdir -p "$OUT"
work=$(mktemp -d /tmp/tessaron-latency.XXXXXX)
export WINEDEBUG=-all
export WINEPREFIX=$work/prefix
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

NOTEPAD="Untitled - Notepad"
REGEDIT="Registry Editor"
STATES=$OUT/window-states.txt
SAMPLES=$OUT/samples.txt
: >"$SAMPLES"

now_us() { date +%s%6N; }

# With a group expanded the other groups are 38-pixel tiles from y = 34 in
# steps of 42, the expanded card's header at its own tile's place (as in run.sh).
tile_top() { echo $((34 + 42 * $1)); }

# A pause of 0.6 to 1.6 s, so inputs fall anywhere in the 500 ms poll.
random_pause() { sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.6 + r / 32767 }')"; }

# first_change_after TIME: the time of the first window minimised or restored after TIME.
first_change_after() {
  awk -v t="$1" '$1 > t && ($3 == "minimised" || $3 == "restored") { print $1; exit }' "$STATES"
}

# await_change TIME: waits up to 5 s for a change after TIME and prints its time.
await_change() {
  local found="" deadline=$((SECONDS + 5))
  while [[ -z "$found" ]] && ((SECONDS < deadline)); do
    found=$(first_change_after "$1")
    [[ -z "$found" ]] && sleep 0.05
  done
  echo "$found"
}

# The log's time stamp of a line ("2024-05-01T08:55:12.123456Z ...") in microseconds.
log_time_us() { date -d "$1" +%s%6N; }

# log_time_after TIME PATTERN: the time of the log's first line after TIME that has PATTERN.
log_time_after() {
  local stamp
  while read -r stamp _; do
    local t
    t=$(log_time_us "$stamp")
    if ((t > $1)); then
      echo "$t"
      return
    fi
  done < <(grep -F -- "$2" "$LOG")
}

# record KIND FROM TO: prints and keeps the milliseconds from FROM to TO, or a miss.
record() {
  if [[ -n "$2" && -n "$3" ]]; then
    printf '%s %s\n' "$1" $((($3 - $2) / 1000)) | tee -a "$SAMPLES"
  else
    printf '%s missed\n' "$1" | tee -a "$SAMPLES"
  fi
}

# sample KIND SENT HEARD_PATTERN: the time from SENT to the next change, and
# from the log line with HEARD_PATTERN that followed SENT to the same change.
sample() {
  local kind=$1 sent=$2 seen heard
  seen=$(await_change "$sent")
  heard=$(log_time_after "$sent" "$3")
  record "$kind" "$sent" "$seen"
  record "$kind-heard" "$heard" "$seen"
}

echo "=== Wine prefix and the other programs (display $DISPLAY)"
wineboot -i >/dev/null 2>&1
wineserver -w
start_notepads_and_regedit
notepad_index=-1 regedit_index=-1
for i in "${!GROUP_LABELS[@]}"; do
  [[ ${GROUP_LABELS[$i]} == notepad.exe ]] && notepad_index=$i
  [[ ${GROUP_LABELS[$i]} == regedit.exe ]] && regedit_index=$i
done
((notepad_index >= 0 && regedit_index >= 0)) || { echo "groups: ${GROUP_LABELS[*]}" >&2; exit 1; }
say "groups: ${GROUP_LABELS[*]}"

folder=$work/Tessaron
mkdir -p "$folder"
cp "$EXE" "$folder/"
for file in icon.ico icon.png tessaron_logo.png config.toml; do cp "$ASSETS/$file" "$folder/"; done
sed -i 's/^first_run_complete = .*/first_run_complete = true/' "$folder/config.toml"
LOG=$folder/tessaron.log
xdotool mousemove 1000 540
(cd "$folder" && exec wine ./tessaron.exe >"$OUT/tessaron-output.txt" 2>&1) &
wait_for 30 window_count_is "Tessaron Shelf" 1 || { echo "no shelf: $SEEN" >&2; exit 1; }
wait_for 30 log_has "[bounds] MEASURED" || { echo "no measured cards: $SEEN" >&2; exit 1; }
sleep 2

(wine "$WATCH" 3600 >"$STATES" 2>/dev/null &)
wait_for 20 test -s "$STATES" || { echo "window_states.exe printed nothing" >&2; exit 1; }
sleep 1

echo "=== $hotkeys group hotkeys"
# The keyboard goes where the pointer is, and Wine's hotkeys need one of its
# windows there: the tray's window, moved clear of the shelf, belongs to no
# group the hotkeys minimise.
wait_for 15 tray_window_placed || { echo "no tray window: $SEEN" >&2; exit 1; }
click_at $((TRAY_X + 100)) $((TRAY_Y + 10))
sleep 0.5
for ((n = 0; n < hotkeys; n++)); do
  index=$(((n % 2) ? notepad_index : regedit_index))
  random_pause
  sent=$(now_us)
  xdotool key "alt+shift+$((index + 1))"
  sample hotkey "$sent" "[hotkey] Pressed"
  sleep 0.3
  heard=$(log_time_after "$sent" "[hotkey] Pressed")
  record active "$heard" "$(log_time_after "$sent" "[active] Drawing")"
done

echo "=== $clicks clicks on a group's card"
# A click on a collapsed card switches to its group and expands it; a click
# on the expanded card's header (at the group's tile place) collapses it
# again, unmeasured, so every measured click lands on a collapsed card.
cards=$(collapsed_cards)
for ((n = 0; n < clicks; n++)); do
  index=$(((n % 2) ? notepad_index : regedit_index))
  read -r _ x y w h < <(sed -n "$((index + 1))p" <<<"$cards")
  random_pause
  sent=$(now_us)
  click_at $((x + w / 2)) $((y + h / 2))
  sample click "$sent" "collapsing=false"
  sleep 0.8
  click_at 100 $(($(tile_top "$index") + 20))
done
sleep 1

echo "=== new programs' windows, two rounds"
# Programs whose window Wine opens promptly and the shelf lists (wordpad and
# progman open none it can list here). Each is closed after its sample, so
# its card goes and the next card is laid out where the shelf shows it.
for round in 1 2; do
  for program in winemine winefile taskmgr clock oleview winver control view; do
    known=$(grep -o '\[bounds\] MEASURED id=[^ ]*' "$LOG" | sort -u)
    random_pause
    before=$(now_us)
    wine "$program" >/dev/null 2>&1 &
    started=$!
    # The window as the watcher first saw it, then the first card id the log had not named.
    opened="" drawn=""
    deadline=$((SECONDS + 20))
    while { [[ -z "$opened" ]] || [[ -z "$drawn" ]]; } && ((SECONDS < deadline)); do
      sleep 0.2
      opened=$(awk -v t="$before" '$1 > t && $3 == "new" && $4 !~ /^Tessaron/ { print $1; exit }' "$STATES")
      line=$(grep '\[bounds\] MEASURED' "$LOG" |
        grep -vF -f <(printf '%s\n' "$known" | sed 's/^\[bounds\] MEASURED //') | head -n 1)
      [[ -n "$line" ]] && drawn=$(log_time_us "${line%% *}")
    done
    if [[ -n "$opened" && -n "$drawn" ]]; then
      printf 'open %s %s\n' $(((drawn - opened) / 1000)) "$program" | tee -a "$SAMPLES"
    else
      printf 'open missed %s\n' "$program" | tee -a "$SAMPLES"
    fi
    kill "$started" 2>/dev/null
    wait "$started" 2>/dev/null
    sleep 1.5
  done
done

cp "$LOG" "$OUT/tessaron.log"
echo "=== Milliseconds from the input (median, range, samples)"
awk '$2 ~ /^-?[0-9]+$/ { v[$1] = v[$1] " " $2 } $2 == "missed" { m[$1]++ }
  END {
    for (k in v) {
      n = split(substr(v[k], 2), a, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      med = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      printf "%-7s median %6.1f  range %d..%d  samples %d  missed %d\n", k, med, a[1], a[n], n, m[k] + 0
    }
  }' "$SAMPLES" | sort
