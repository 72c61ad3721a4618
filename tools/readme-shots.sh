#!/usr/bin/env bash
# Takes the README's three screenshots of the shelf under Wine again: docked
# left beside two notepads, regedit and winemine, with their pictures in
# the cards; notepad's group expanded into its two windows; docked at the top.
#
#   tools/readme-shots.sh [BUILD_DIR]     (default build/windows-cross)
#
# Writes docs/screenshots/docked-left.png, expanded.png and docked-top.png
# (the left half of the display, and its top strip, at half size); the whole
# screenshots and the logs stay in build/readme-shots/.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)
shots=$root/docs/screenshots

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/readme-shots"
fresh_prefix tessaron-shots

die() {
  echo "readme-shots: $1 ($SEEN)" >&2
  exit 1
}

# start_shelf DIR DOCK: the program from a fresh folder docked at DOCK, once it
# has measured its cards and drawn the pictures of the four windows.
start_shelf() {
  program_folder "$1"
  starter_config "$1"
  set_config_key "$1/config.toml" first_run_complete true
  set_config_key "$1/config.toml" dock_position "\"$2\""
  xdotool mousemove 1000 1000
  start_tessaron "$1"
  wait_while 30 program_running shelf_ready || die "the shelf did not start"
  wait_for 30 pictures_taken 4 || die "no pictures of the windows"
  # Two ticks for the snapshot after the pass.
  sleep 1
}

for program in notepad notepad regedit winemine; do wine "$program" >/dev/null 2>&1 & done
wait_for 30 window_count_is "Untitled - Notepad" 2 || die "two notepads"
wait_for 30 window_count_is "Registry Editor" 1 || die "regedit"
winemine_shown() {
  SEEN="no winemine window"
  [[ -n "$(xdotool search --onlyvisible --classname '^winemine\.exe$' 2>/dev/null)" ]]
}
wait_for 30 winemine_shown || die "winemine"
place_apart

# stop_shelf: ends the tessaron.exe this script started.
stop_shelf() {
  kill "$TESSARON_PID" 2>/dev/null
  wait "$TESSARON_PID" 2>/dev/null
  wait_for 10 window_absent "$SHELF" || die "the shelf still open"
}

start_shelf "$WORK/left" left
shot=$(screenshot docked-left) || die "a screenshot"
convert "$shot" -crop 960x1080+0+0 +repage -resize 50% "$shots/docked-left.png"
stop_shelf

# At the top, where the top strip covers the windows' upper edges: their
# pictures are the parts below it.
start_shelf "$WORK/top" top
shot=$(screenshot docked-top) || die "a screenshot"
convert "$shot" -crop 1920x400+0+0 +repage -resize 50% "$shots/docked-top.png"
stop_shelf

# Notepad's card expanded (the other groups' windows are minimised). The cards
# come in the order the probe files the groups.
start_shelf "$WORK/expanded" left
index=$(probe groups | grep -v $'^\t' | cut -f1 | grep -nx 'notepad.exe' | cut -d: -f1)
[[ -n "$index" ]] || die "a notepad group"
notepad=$(collapsed_cards | sed -n "${index}p")
read -r _ x y w h <<<"$notepad"
[[ -n "${h:-}" ]] || die "the notepad card's slot"
log_mark
click_at $((x + w / 2)) $((y + h / 2))
wait_for 10 log_since_has "[expand] Expected expanded container IDs" || die "notepad expanded"
sleep 2
shot=$(screenshot expanded) || die "a screenshot"
convert "$shot" -crop 960x1080+0+0 +repage -resize 50% "$shots/expanded.png"
stop_shelf
echo "docs/screenshots: docked-left.png expanded.png docked-top.png (whole screenshots in $OUT)"
