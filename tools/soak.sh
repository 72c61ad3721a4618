#!/usr/bin/env bash
# The soak: the real tessaron.exe under Wine for MINUTES minutes while windows
# of Wine's own programs come and go, groups are switched through the hotkeys
# and the settings window is opened and closed through the tray. From the
# Linux side it samples what Wine lets us measure honestly of the process that
# runs tessaron.exe, and fails when a figure grows past its bound after the
# warm-up, or when the program dies.
#
#   tools/soak.sh [BUILD_DIR]          (default build/windows-cross)
#
# Settings, from the environment:
#   MINUTES=10          length of the run
#   SAMPLE_SECONDS      time between samples (60; 15 for runs under 10 minutes)
#   WARMUP_SECONDS=60   samples before this are not held to the bounds
#   MAX_WINDOWS=30      most windows of other programs open at once
#   SOAK_OUT            where the results go (default build/soak):
#                         soak.csv, soak.png, summary.txt, tessaron.log,
#                         driver.log (what was done, and when)
#
# Exit code 0 when every figure stayed within its bound and the program ran
# to the end.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)
MINUTES=${MINUTES:-10}
if ((MINUTES >= 10)); then SAMPLE_SECONDS=${SAMPLE_SECONDS:-60}; else SAMPLE_SECONDS=${SAMPLE_SECONDS:-15}; fi
WARMUP_SECONDS=${WARMUP_SECONDS:-60}
MAX_WINDOWS=${MAX_WINDOWS:-30}

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
# shellcheck source=tools/soak_figures.sh
source "$root/tools/soak_figures.sh"
STEP_NUMBER=soak
OUT=${SOAK_OUT:-$root/build/soak}

begin_wine_run "$0" "$build_dir"
mkdir -p "$OUT"
rm -f "$OUT"/soak.csv "$OUT"/soak.png "$OUT"/summary.txt "$OUT"/driver.log "$OUT"/*.png
note() { printf '%6ds %s\n' "$SECONDS" "$*" >>"$OUT/driver.log"; }

echo "=== Wine prefix (display $DISPLAY)"
fresh_prefix tessaron-soak

# --- The program -------------------------------------------------------------

folder=$WORK/Tessaron
program_folder "$folder"
starter_config "$folder"
# No welcome card: the soak is about the running program, not its first start.
set_config_key "$folder/config.toml" first_run_complete true

xdotool mousemove 1000 540
start_tessaron "$folder"
wait_while 90 program_running shelf_ready || { echo "tessaron.exe did not start: $SEEN" >&2; exit 1; }
PROGRAM=$(prefix_pids '[\\/]tessaron\.exe' | head -n 1)
[[ -n "$PROGRAM" ]] || { echo "no Linux process runs tessaron.exe in $WINEPREFIX" >&2; exit 1; }
echo "tessaron.exe runs as Linux process $PROGRAM"

# --- What is done to it ------------------------------------------------------

PROGRAMS=(notepad regedit winemine)
hotkey_rounds=0 settings_rounds=0 settings_failures=0

# The windows of the other programs now open (one per process).
others() { prefix_pids '\\(notepad|regedit|winemine)\.exe'; }

# Opens and closes windows of the other programs until killed: mostly opening
# while few are open, mostly closing near MAX_WINDOWS. Runs beside the main
# loop, so a slow round of hotkeys or of the tray never stalls it.
churn_windows() {
  local pids count program victim turn
  while true; do
    # Held while the tray is used: a start of a Wine program costs a busy
    # machine seconds of processor time, and the tray's menu waits for it.
    if [[ -e "$WORK/hold" ]]; then
      sleep 0.5
      continue
    fi
    # Listing the processes is the slow part on a busy machine: three turns per listing.
    mapfile -t pids < <(others)
    count=${#pids[@]}
    for turn in 1 2 3; do
      if ((count < MAX_WINDOWS && RANDOM % MAX_WINDOWS >= count)); then
        program=${PROGRAMS[RANDOM % ${#PROGRAMS[@]}]}
        wine "$program" >/dev/null 2>&1 &
        count=$((count + 1))
        note "open $program"
      elif ((${#pids[@]})); then
        victim=${pids[RANDOM % ${#pids[@]}]}
        # Ends the process as the task manager would: its windows go without a word.
        kill -TERM "$victim" 2>/dev/null && count=$((count - 1)) && note "close pid $victim"
      fi
      sleep 0.3
    done
  done
}

# A few group switches: next, previous, then a group by number. The keys go to
# the window under the pointer, which is some Wine window most of the time.
switch_groups() {
  xdotool mousemove 960 540
  local key
  for key in alt+shift+Next alt+shift+Next alt+shift+Prior "alt+shift+$((1 + RANDOM % 3))"; do
    xdotool key "$key"
    sleep 0.3
  done
  hotkey_rounds=$((hotkey_rounds + 1))
  note "hotkeys"
}

# Wine picks the window under a click by its own stacking, not the X
# server's: a window of another program over the tray's icon or over the
# settings window takes the click (and then the keys) even when the wanted
# window is raised. Such windows are closed first, as a person would move them
# out of the way. clear_point X Y
clear_point() {
  local window pid x=$1 y=$2
  for window in $(xdotool search --onlyvisible --classname '^(notepad|regedit|winemine)\.exe$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || continue
    if ((X <= x && x < X + WIDTH && Y <= y && y < Y + HEIGHT)); then
      pid=$(xdotool getwindowpid "$window" 2>/dev/null) && kill -TERM "$pid" 2>/dev/null &&
        note "close pid $pid (over ($x, $y))"
    fi
  done
}

# The tray's "Open Config", then Alt+F4 over the settings window.
open_and_close_settings() {
  local tray window attempt opened=0
  touch "$WORK/hold"
  sleep 2
  # A busy machine can miss a right-click: a second and a third try.
  for attempt in 1 2 3; do
    tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n 1)
    # Windows of other programs opened later cover it without a window manager.
    [[ -n "$tray" ]] && xdotool windowraise "$tray"
    # The tray's window belongs to explorer.exe, which the shelf groups like any
    # program: a hotkey that switches away from its group minimises it, and
    # Wine then sends the tray no clicks. Its group is the first (the tray
    # window appears when the program adds its icon, before the others
    # start); a switch to it restores the window. Later tries take the next two.
    xdotool mousemove 960 540 key "alt+shift+$attempt"
    sleep 2
    clear_point $((TRAY_X + 10)) $((TRAY_Y + 10))
    if tray_menu "Open Config" >/dev/null && wait_for 10 settings_shown; then
      opened=1
      break
    fi
    note "no settings window through the tray (try $attempt): $SEEN"
    xdotool key Escape
  done
  if ((opened)); then
    window=$(xdotool search --onlyvisible --name '^Tessaron Settings$' | head -n 1)
    xdotool windowraise "$window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local x=$((X + 240)) y=$((Y + 20))
    clear_point "$x" "$y"
    sleep 1
    # A click on its title row gives it the keyboard without touching a control.
    click_at "$x" "$y"
    xdotool key alt+F4
    if wait_for 10 settings_gone; then
      settings_rounds=$((settings_rounds + 1))
      note "settings opened and closed"
      rm -f "$WORK/hold"
      return 0
    fi
  fi
  rm -f "$WORK/hold"
  settings_failures=$((settings_failures + 1))
  note "settings round failed: $SEEN"
  # Leave no menu or window open for the next round.
  xdotool key Escape
  return 0
}
settings_shown() {
  SEEN="no visible 'Tessaron Settings' window"
  [[ -n "$(xdotool search --onlyvisible --name '^Tessaron Settings$' 2>/dev/null)" ]]
}
settings_gone() {
  settings_shown || return 0
  SEEN="'Tessaron Settings' still open after Alt+F4"
  return 1
}

# --- The run ---------------------------------------------------------------

csv=$OUT/soak.csv
echo "$CSV_HEADER" >"$csv"
duration=$((MINUTES * 60))
churn_windows &
churner=$!
started=$SECONDS
next_sample=0 next_hotkeys=5 next_settings=10
# Besides the windows coming and going: a round of hotkeys every 15 s and one
# of the settings window every 30 s, never while a sample is taken.
died=0
while true; do
  now=$((SECONDS - started))
  if ! kill -0 "$PROGRAM" 2>/dev/null; then
    died=1
    note "tessaron.exe (Linux process $PROGRAM) has ended"
    break
  fi
  if ((now >= next_sample)); then
    line=$(sample_figures "$PROGRAM" "$now")
    open_now=$(others | wc -l)
    opened=$(grep -c ' open ' "$OUT/driver.log")
    closed=$(grep -c ' close ' "$OUT/driver.log")
    echo "$line,$open_now,$opened,$closed,$hotkey_rounds,$settings_rounds" >>"$csv"
    note "sample $line"
    echo "  ${now}s: $(describe_sample "$line") | open=$open_now opened=$opened closed=$closed"
    # From now: a sample that came late (after a slow tray round) does not
    # make the next ones come back to back.
    next_sample=$((now + SAMPLE_SECONDS))
    ((now >= duration)) && break
  elif ((now >= next_hotkeys)); then
    switch_groups
    next_hotkeys=$((now + 15))
  elif ((now >= next_settings)); then
    open_and_close_settings
    next_settings=$((now + 30))
  else
    sleep 0.5
  fi
done
kill "$churner" 2>/dev/null
wait "$churner" 2>/dev/null
opened=$(grep -c ' open ' "$OUT/driver.log")
closed=$(grep -c ' close ' "$OUT/driver.log")

cp "$LOG" "$OUT/tessaron.log" 2>/dev/null
import -window root "$OUT/last-screen.png" 2>/dev/null
summary=$OUT/summary.txt
{
  echo "soak of $MINUTES minutes, a sample every $SAMPLE_SECONDS s, warm-up $WARMUP_SECONDS s"
  echo "windows opened $opened, closed $closed; hotkey rounds $hotkey_rounds;" \
    "settings opened and closed $settings_rounds times ($settings_failures rounds failed)"
} >"$summary"
verdict=0
check_bounds "$csv" "$WARMUP_SECONDS" >>"$summary" || verdict=1
if ((died)); then
  echo "FAIL: tessaron.exe ended during the soak" >>"$summary"
  verdict=1
fi
if ((settings_rounds == 0)); then
  echo "FAIL: the settings window was never opened and closed through the tray" >>"$summary"
  verdict=1
fi
plot_figures "$csv" "$OUT/soak.png" "Tessaron under Wine: $MINUTES minutes" "$WARMUP_SECONDS" || echo "(no plot: gnuplot failed)" >>"$summary"
cat "$summary"
echo "CSV: $csv"
echo "Plot: $OUT/soak.png"
if ((verdict)); then
  echo "Soak FAILED." >&2
  exit 1
fi
echo "Soak passed."
