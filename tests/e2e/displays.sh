#!/usr/bin/env bash
# Displays under Wine, with the real tessaron.exe: display scaling (LogPixels
# 144), a change of resolution (Xvnc and xrandr) and a second monitor (Xvfb
# with xinerama). Each step runs on an X server of its own.
#
#   tests/e2e/displays.sh [BUILD_DIR]     (default build/windows-cross)
#
# Screenshots and logs end up in build/e2e-displays/. Exit code 0 when every
# step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
EXE=$build_dir/tessaron.exe
PROBE=$build_dir/tessaron-probe.exe
for file in "$EXE" "$PROBE"; do
  [[ -f "$file" ]] || { echo "missing $file: build the Windows programs first (make windows)" >&2; exit 2; }
done
fresh_output "$root/build/e2e-displays"

# --- X servers -------------------------------------------------------------

SERVER_PID=""
# start_server COMMAND ARGUMENTS...: COMMAND :N ARGUMENTS... on a free display
# number N, which becomes DISPLAY once the server answers.
start_server() {
  local command=$1 n=$((150 + RANDOM % 100))
  shift
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  "$command" ":$n" "$@" >"$OUT/server-$n.txt" 2>&1 &
  SERVER_PID=$!
  export DISPLAY=:$n
  wait_for 10 xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "the X server :$n did not start" >&2; return 1; }
}
# stop_server: the program, Wine and the server of the step end.
stop_server() {
  end_wine
  [[ -n "$SERVER_PID" ]] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  SERVER_PID=""
}

# end_wine: the program and every Wine process end; the X server stays.
end_wine() {
  [[ -n "$TESSARON_PID" ]] && kill "$TESSARON_PID" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  TESSARON_PID=""
}

# x_rect_is TITLE "X Y WIDTH HEIGHT": the X window Wine made for the window
# titled TITLE (its content, in the display's pixels).
x_rect_is() {
  local geometry X=0 Y=0 WIDTH=0 HEIGHT=0 WINDOW="" SCREEN=0
  geometry=$(xdotool search --onlyvisible --name "^$1\$" getwindowgeometry --shell 2>/dev/null | head -n 6)
  SEEN="'$1': ${geometry//$'\n'/ }"
  [[ -n "$geometry" ]] || return 1
  eval "$geometry"
  SEEN="'$1' at ($X, $Y) ${WIDTH}x${HEIGHT}"
  [[ "$X $Y $WIDTH $HEIGHT" == "$2" ]]
}

# program_in DIR [CONFIG LINES...]: a program folder whose config.toml has no
# welcome card and the given lines.
program_in() {
  local dir=$1 line
  shift
  program_folder "$dir"
  printf 'first_run_complete = true\ndock_position = "left"\n' >"$dir/config.toml"
  for line in "$@"; do printf '%s\n' "$line" >>"$dir/config.toml"; done
}

# notepad_beside: a notepad, opened before the shelf (a window that opens
# after it would cover it: there is no window manager) and moved clear of it.
notepad_beside() {
  (cd "$WORK" && exec wine notepad >/dev/null 2>&1) &
  wait_for 30 x_window_shown "Untitled - Notepad" || { fail "a notepad window"; return 1; }
  xdotool search --onlyvisible --name '^Untitled - Notepad$' windowmove 420 80 >/dev/null 2>&1
}
x_window_shown() {
  SEEN="no visible window titled '$1'"
  [[ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]]
}

# run_shelf DIR: starts the program in DIR and waits for its shelf.
run_shelf() {
  start_tessaron "$1" "$OUT/tessaron-output.txt"
  wait_while 60 program_running shelf_ready || { fail "the shelf ready"; return 1; }
}

# shelf_shot NAME WIDTH: the shelf's strip of the screen, WIDTH pixels wide, as NAME.png.
shelf_shot() {
  local shot
  shot=$(screenshot "$1")
  convert "$shot" -crop "${2}x1080+0+0" +repage "$OUT/$1-shelf.png"
  say "screenshot: $OUT/$1-shelf.png"
}

# --- Steps -----------------------------------------------------------------

# shelf_beside_notepad NAME WIDTH: the program in a folder NAME of its own,
# beside a notepad; its shelf WIDTH x 1080 at (0, 0), kept as NAME-shelf.png.
shelf_beside_notepad() {
  local dir=$WORK/$1
  program_in "$dir"
  notepad_beside || return 1
  run_shelf "$dir" || return 1
  expect 10 "the shelf $2 x 1080 at (0, 0)" x_rect_is "$SHELF" "0 0 $2 1080" || return 1
  sleep 2
  shelf_shot "$1" "$2"
}

step_at_96_dpi() {
  start_server Xvfb -screen 0 1920x1080x24 -br || return 1
  fresh_prefix displays
  shelf_beside_notepad at-96 200 || return 1
  end_wine
}

step_at_144_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wineserver -w
  shelf_beside_notepad at-144 300 || return 1
  tray_menu "Open Config" || return 1
  expect 10 "a window titled \"$SETTINGS\"" window_count_is "$SETTINGS" 1 || return 1
  local geometry
  geometry=$(xdotool search --onlyvisible --name "^$SETTINGS\$" getwindowgeometry --shell 2>/dev/null |
    awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w "x" h }')
  say "settings content $geometry"
  [[ "$geometry" == "720x930" ]] || { fail "\"$SETTINGS\" with content of 720 x 930" "$geometry"; return 1; }
  say "screenshot: $(screenshot settings-144)"
  stop_server
}

step_resolution_change() {
  command -v Xvnc >/dev/null || { fail "Xvnc (tigervnc-standalone-server) installed"; return 1; }
  start_server Xvnc -geometry 1920x1080 -depth 24 -SecurityTypes None -localhost -rfbport $((5900 + RANDOM % 1000)) ||
    return 1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  wineserver -w
  local dir=$WORK/resized
  program_in "$dir"
  run_shelf "$dir" || return 1
  expect 10 "the shelf 200 x 1080 at (0, 0)" x_rect_is "$SHELF" "0 0 200 1080" || return 1
  local started=$EPOCHREALTIME took
  xrandr -s 1280x1024 >/dev/null 2>&1 || { fail "xrandr -s 1280x1024"; return 1; }
  if ! wait_for 10 x_rect_is "$SHELF" "0 0 200 1024"; then
    # Now and then Wine does not take up a change of the X screen at all: its
    # own monitor list keeps the old size, and no program of it can know.
    if [[ "$(probe monitors | head -n 1)" == *"1920"*"1080"* ]]; then
      say "Wine kept its monitor at 1920 x 1080 after xrandr; nothing to follow, step not counted"
      stop_server
      return 0
    fi
    fail "the shelf 200 x 1024 at (0, 0)"
    return 1
  fi
  took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  say "re-docked ${took} s after xrandr"
  log_has "[display] Displays changed: 1 monitor(s); shelf on (0,0,1280,1024) at 96 DPI" || {
    fail "the log line of the change"; return 1; }
  xrandr -s 1920x1080 >/dev/null 2>&1 || { fail "xrandr -s 1920x1080"; return 1; }
  expect 10 "the shelf 200 x 1080 at (0, 0) again" x_rect_is "$SHELF" "0 0 200 1080" || return 1
  stop_server
}

step_second_monitor() {
  start_server Xvfb +xinerama -extension RANDR -screen 0 1920x1080x24 -screen 1 1280x1024x24 -br || return 1
  local dir=$WORK/second
  program_in "$dir" "monitor = 1"
  run_shelf "$dir" || return 1
  # Xvfb stacks both heads at the origin, so the second is told by its height.
  expect 10 "the shelf 200 x 1024 on monitor 1" x_rect_is "$SHELF" "0 0 200 1024" || return 1
  stop_server
}

trap 'stop_server; remove_prefix' EXIT
run_step 1 "At 96 DPI the shelf is 200 x 1080" step_at_96_dpi
run_step 2 "At 144 DPI the shelf is 300 x 1080 and the settings window 720 x 930" step_at_144_dpi
run_step 3 "A resolution change re-docks the shelf" step_resolution_change
run_step 4 "monitor = 1 docks on the second monitor" step_second_monitor
finish_steps "The display test"
