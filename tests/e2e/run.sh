#!/usr/bin/env bash
# The end-to-end test: starts the real tessaron.exe under Wine in a fresh
# program folder, beside two notepad windows and one regedit window, drives it
# with xdotool as a person would, and checks the result through window
# attributes (tessaron-probe window), tessaron.log, the files beside the
# program and screenshots.
#
#   tests/e2e/run.sh [BUILD_DIR]     (default build/windows-cross)
#
# Runs on a virtual 1920 x 1080 display of its own in a throwaway Wine prefix.
# Screenshots of every step, the logs and the files the program wrote end up in
# build/e2e/. Exit code 0 when every step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/e2e"
# Plays the shell's restart for the tray step (built with the Win32 tests).
SHELL_RESTART=$build_dir/wine-tests/shell_restart.exe
[[ -f "$SHELL_RESTART" ]] || { echo "missing $SHELL_RESTART: build the Windows programs first (make windows)" >&2; exit 2; }
# A full-screen window, and a window that reports the clicks it gets.
HELPER=$build_dir/wine-tests/hostile_window.exe
[[ -f "$HELPER" ]] || { echo "missing $HELPER: build the Windows programs first (make windows)" >&2; exit 2; }

# --- The program folder --------------------------------------------------------

HOTKEY_TEXT="Ctrl+Alt+T"
HOTKEY_KEYS="ctrl+alt+t"
STARTER_CONFIG=0
[[ -f "$ASSETS/config.toml" ]] && STARTER_CONFIG=1

# make_program_folder DIR: the program, its icons and a config.toml: the
# shipped starter one when there is one (its welcome card shows first), with
# the toggle_shelf hotkey added.
make_program_folder() {
  local dir=$1
  program_folder "$dir"
  starter_config "$dir"
  if grep -q '^\[hotkeys\]' "$dir/config.toml"; then
    sed -i "/^\[hotkeys\]/a toggle_shelf = \"$HOTKEY_TEXT\"" "$dir/config.toml"
  else
    printf '\n[hotkeys]\ntoggle_shelf = "%s"\n' "$HOTKEY_TEXT" >>"$dir/config.toml"
  fi
}

NOTEPAD="Untitled - Notepad"
REGEDIT="Registry Editor"

# --- Steps ---------------------------------------------------------------------

FIRST_LOG_LINE=""
declare -a GROUP_LABELS=()
declare -A CARD_Y=() CARD_X=() CARD_W=() CARD_H=() CARD_ID=()

step_shelf_window() {
  need_program || return 1
  wait_while 30 program_running window_count_is "$SHELF" 1 || { fail "a window titled \"$SHELF\""; return 1; }
  expect 10 "\"$SHELF\" at (0, 0), 200 x 1080" window_rect_is "$SHELF" "0 0 200 1080" || return 1
  local line
  line=$(window_lines "$SHELF" | head -n 1)
  say "$line"
  for attribute in topmost=1 tool=1 caption=0 visible=1; do
    [[ " $line " == *" $attribute "* ]] || { fail "\"$SHELF\" with $attribute" "$line"; return 1; }
  done
  say "screenshot: $(screenshot shelf)"
  # Under Wine the shell grants the strip but keeps the work area whole.
  expect 10 "the shelf registered as one of the shell's bars" log_has "[appbar] Reserved" || return 1
  say "$(grep -F "[appbar]" "$LOG" | head -n 1)"
}

got_it_button() {
  local shot
  shot=$(screenshot welcome) || return 1
  got_it_button_in "$shot"
}

config_has() {
  SEEN="config.toml: $(grep -F -- "${1%% *}" "$2" 2>/dev/null | head -n 3 | tr '\n' ';')"
  grep -qxF -- "$1" "$2"
}

step_welcome() {
  need_program || return 1
  expect 10 "the welcome card's \"Got it!\" button" got_it_button || return 1
  say "\"Got it!\" at ($BUTTON_X, $BUTTON_Y)"
  click_at "$BUTTON_X" "$BUTTON_Y"
  expect 10 "first_run_complete = true in config.toml" config_has "first_run_complete = true" "$FIRST/config.toml"
}

step_startup_log() {
  need_program || return 1
  expect 20 "the start-up lines in order" log_in_order "Tessaron starting" "Config loaded" "Target monitor" \
    "Initial groups built" "Hotkeys registered" "Found shelf HWND for DWM thumbnails" || return 1
  expect 10 "the shelf's bounds query" log_has "[query_bounds]" || return 1
  expect 10 "a measured slot" log_in_order "[query_bounds]" "[bounds] MEASURED" || return 1
  FIRST_LOG_LINE=$(head -n 1 "$LOG")
  say "first line: $FIRST_LOG_LINE"
}

# Every group of the desktop has its card measured.
cards_measured() {
  local cards
  cards=$(collapsed_cards)
  SEEN="measured cards: ${cards:+$(tr '\n' ';' <<<"$cards")} for groups ${GROUP_LABELS[*]}"
  (($(grep -c . <<<"$cards") >= ${#GROUP_LABELS[@]}))
}

step_cards() {
  need_program || return 1
  # The program's first grouping saw the groups the probe saw (later groups,
  # such as explorer's tray window, come after them).
  expect 10 "the first grouping with ${#GROUP_LABELS[@]} groups" \
    log_has "Initial groups built groups=${#GROUP_LABELS[@]}" || return 1
  expect 15 "a measured card for each of the ${#GROUP_LABELS[@]} groups" cards_measured || return 1
  local index=0 id x y w h label previous_bottom=30
  while read -r id x y w h; do
    label=${GROUP_LABELS[$index]:-extra-$index}
    CARD_ID[$label]=$id CARD_X[$label]=$x CARD_Y[$label]=$y CARD_W[$label]=$w CARD_H[$label]=$h
    say "card $index: $label id=$id slot ($x, $y) ${w}x$h"
    # Cards stack downwards below the grab strip, each slot inside the shelf.
    if ((y < previous_bottom || x < 0 || x + w > 200 || w < 100 || h < 40)); then
      fail "card slots stacked below each other inside the shelf" "$label slot ($x, $y) ${w}x$h"
      return 1
    fi
    previous_bottom=$((y + h))
    index=$((index + 1))
  done < <(collapsed_cards)
  local shot
  shot=$(screenshot cards)
  say "screenshot: $shot"
  # The shelf's area is drawn, not one flat colour.
  local colours
  colours=$(distinct_colours "$shot" 200x1080+0+0)
  ((colours > 20)) || { fail "the shelf's area drawn with cards" "$colours colours in 0..200 x 0..1080"; return 1; }
  # Each card's header (icon and label above its slot) holds drawing of its own,
  # and its slot area differs from the space below the last card.
  local below
  below=$(pixel "$shot" 100 1070)
  for label in "${GROUP_LABELS[@]}"; do
    [[ -n "${CARD_Y[$label]:-}" ]] || continue
    colours=$(distinct_colours "$shot" "$((CARD_W[$label]))x24+${CARD_X[$label]}+$((CARD_Y[$label] - 26))")
    ((colours > 4)) || { fail "the icon and label of card $label" "$colours colours in its header"; return 1; }
    local inside
    inside=$(pixel "$shot" $((CARD_X[$label] + CARD_W[$label] / 2)) $((CARD_Y[$label] + CARD_H[$label] / 2)))
    say "$label: header $colours colours, slot $inside, below the cards $below"
  done
}

# The middle of a card's slot, where its front picture lies: "WIDTHxHEIGHT+X+Y".
slot_middle() {
  local label=$1
  echo "$((CARD_W[$label] / 3))x$((CARD_H[$label] / 3))+$((CARD_X[$label] + CARD_W[$label] / 3))+$((CARD_Y[$label] + CARD_H[$label] / 3))"
}

# The slot less its margins, where the pictures lie.
slot_inside() {
  local label=$1
  echo "$((CARD_W[$label] - 12))x$((CARD_H[$label] - 8))+$((CARD_X[$label] + 6))+$((CARD_Y[$label] + 4))"
}

step_pictures() {
  need_program || return 1
  local notepad=notepad.exe regedit=regedit.exe
  [[ -n "${CARD_Y[$regedit]:-}" && -n "${CARD_Y[$notepad]:-}" ]] || {
    fail "cards for $regedit and $notepad" "cards for ${!CARD_Y[*]}"
    return 1
  }
  expect 20 "pictures of the notepads and regedit in the log" pictures_taken 3 || return 1
  # The shelf draws what the snapshot after the pass brought within a tick or two.
  sleep 1
  local shot white colours window_white tree notepad_tree
  shot=$(screenshot pictures)
  say "screenshot: $shot"
  # Notepad's front picture: its white text area fills the middle of the slot.
  white=$(colour_share "$shot" "$(slot_middle "$notepad")" white 6%)
  say "notepad slot: ${white}% white in its middle"
  ((white >= 90)) || { fail "notepad's white text area in the middle of its slot" "${white}% white"; return 1; }
  # Regedit's picture: its tree view and list are white, with the tree's teal
  # folders, which no notepad shows.
  colours=$(distinct_colours "$shot" "$(slot_inside "$regedit")")
  white=$(colour_share "$shot" "$(slot_inside "$regedit")" white 6%)
  window_white=$(colour_share "$shot" 820x640+900+60 white 6%)
  tree=$(teal_pixels "$shot" "$(slot_inside "$regedit")")
  notepad_tree=$(teal_pixels "$shot" "$(slot_inside "$notepad")")
  say "regedit slot: $colours colours, ${white}% white (the window ${window_white}%), $tree teal pixels (notepad's slot $notepad_tree)"
  ((colours > 20)) || { fail "regedit's picture in its slot" "$colours colours"; return 1; }
  ((white >= 30 && white <= 95)) || { fail "regedit's white panes in its slot" "${white}% white"; return 1; }
  ((tree >= 3 && notepad_tree == 0)) ||
    { fail "the teal of regedit's tree in its slot alone" "$tree teal pixels, notepad's slot $notepad_tree"; return 1; }
}

# expanded_ids_count N: the last "Expected expanded container IDs" since the mark lists N ids.
expanded_ids_count() {
  local line count
  line=$(log_since | grep -F "[expand] Expected expanded container IDs" | tail -n 1)
  count=$(grep -o '", "' <<<"$line" | wc -l)
  [[ "$line" == *'["'* ]] && count=$((count + 1))
  SEEN="${line:-no expanded container line since the click}"
  [[ -n "$line" ]] && ((count == $1))
}

# Layout of the shelf while a group is expanded: the other groups are tiles of
# 38 pixels, 4 apart, from y = 34 (below the 30-pixel grab strip and the 4-pixel
# padding); the expanded card takes the place of its own tile.
tile_top() { echo $((34 + 42 * $1)); }

group_index() {
  local i
  for i in "${!GROUP_LABELS[@]}"; do [[ "${GROUP_LABELS[$i]}" == "$1" ]] && echo "$i" && return 0; done
  return 1
}

step_group_clicks() {
  need_program || return 1
  local notepad=notepad.exe regedit=regedit.exe
  [[ -n "${CARD_Y[$regedit]:-}" && -n "${CARD_Y[$notepad]:-}" ]] || {
    fail "cards for $regedit and $notepad" "cards for ${!CARD_Y[*]}"
    return 1
  }
  log_mark
  click_at $((CARD_X[$regedit] + CARD_W[$regedit] / 2)) $((CARD_Y[$regedit] + CARD_H[$regedit] / 2))
  expect 10 "[expand] GroupClicked for the regedit card" log_since_has "[expand] GroupClicked id=${CARD_ID[$regedit]}" ||
    return 1
  expect 10 "regedit's one window expanded" expanded_ids_count 1 || return 1
  say "screenshot: $(screenshot regedit-expanded)"

  # Now regedit's card is expanded and notepad's is a tile.
  log_mark
  local notepad_index
  notepad_index=$(group_index "$notepad")
  click_at 23 $(($(tile_top "$notepad_index") + 19))
  expect 10 "[expand] GroupClicked for the notepad card" log_since_has "[expand] GroupClicked id=${CARD_ID[$notepad]}" ||
    return 1
  expect 10 "notepad's two windows expanded" expanded_ids_count 2 || return 1
  expect 10 "the regedit window minimised" every_window_has "$REGEDIT" iconic=1 || return 1
  expect 10 "both notepad windows shown" window_count_is "$NOTEPAD" 2 "visible=1 iconic=0" || return 1
  say "screenshot: $(screenshot notepad-expanded)"

  # Its expanded header collapses it again.
  log_mark
  click_at 100 $(($(tile_top "$notepad_index") + 20))
  expect 10 "a click on the expanded header collapsing notepad's card" \
    log_since_has "[expand] GroupClicked id=${CARD_ID[$notepad]}, was_expanded=true, collapsing=true" || return 1
  say "screenshot: $(screenshot collapsed)"
}

shelf_stays() {
  program_running && window_count_is "$SHELF" 1 "visible=1"
}

step_alt_f4() {
  need_program || return 1
  # A click on empty shelf below the cards gives it the keyboard.
  click_at 100 1060
  sleep 0.3
  xdotool key alt+F4
  # Nothing to wait for when nothing happens: watch it for a while instead.
  local seen_gone=0
  for _ in 1 2 3 4 5 6; do
    shelf_stays || { seen_gone=1; break; }
    sleep 0.3
  done
  ((seen_gone == 0)) || { fail "the shelf still open after Alt+F4"; return 1; }
  expect 5 "both notepad windows still open" window_count_is "$NOTEPAD" 2 || return 1
  say "screenshot: $(screenshot after-alt-f4)"
}

# Hidden in place: a shelf moved past the monitor's edge would show on a neighbour.
shelf_hidden() { window_count_is "$SHELF" 1 "0 0 200 1080 .*visible=0"; }
shelf_shown() { window_count_is "$SHELF" 1 "0 0 200 1080 .*visible=1"; }

toggle_by_hotkey() {
  # Wine's hotkeys see keys only while one of its windows has the keyboard;
  # without a window manager the keyboard follows the pointer.
  click_at 600 400
  xdotool key "$HOTKEY_KEYS"
}

step_hotkey() {
  need_program || return 1
  toggle_by_hotkey
  expect 10 "the shelf hidden where it stands after $HOTKEY_TEXT" shelf_hidden || return 1
  say "hidden: $(window_lines "$SHELF" | head -n 1)"
  say "screenshot: $(screenshot hidden)"
  xdotool mousemove 600 400 key "$HOTKEY_KEYS"
  expect 10 "the shelf shown at x = 0 after $HOTKEY_TEXT again" shelf_shown || return 1
}

# full_screen_for SECONDS: a window fills the screen in the foreground for that long.
full_screen_for() { (cd "$WORK" && timeout $(($1 + 15)) wine "$HELPER" fullscreen "$1" >/dev/null 2>&1 &); }

step_full_screen() {
  need_program || return 1
  log_mark
  full_screen_for 4
  expect 10 "the shelf hidden for the full-screen window" shelf_hidden || return 1
  say "screenshot: $(screenshot full-screen)"
  expect 15 "the shelf back once the full-screen window ended" shelf_shown || return 1
  # Put away first: the full-screen window must not bring it back, before or after.
  toggle_by_hotkey
  expect 10 "the shelf put away by $HOTKEY_TEXT" shelf_hidden || return 1
  log_mark
  full_screen_for 3
  expect 10 "the shelf told of the full-screen window" log_since_has "[fullscreen] Stepping aside" || return 1
  expect 15 "the shelf told the full-screen window ended" log_since_has "[fullscreen] Back as before" || return 1
  stays_for 2 "the shelf still put away" shelf_hidden || return 1
  toggle_by_hotkey
  expect 10 "the shelf shown by $HOTKEY_TEXT again" shelf_shown
}

# Where the shelf draws nothing, a click reaches the window beneath it (here
# after step 4 expanded and collapsed a card).
step_click_through() {
  need_program || return 1
  local clicks=$OUT/click-target.txt
  : >"$clicks"
  (cd "$WORK" && timeout 120 wine "$HELPER" clicks 0 800 600 280 >>"$clicks" 2>/dev/null &)
  expect 15 "the click target under the shelf" window_count_is "Click target" 1 || return 1
  click_at 100 1000
  expect 10 "the click below the last card at the window beneath" grep -q "click 100 1000" "$clicks" || return 1
  click_at 400 1000
  expect 10 "a click beside the shelf there too" grep -q "click 400 1000" "$clicks" || return 1
  say "screenshot: $(screenshot click-through)"
  pkill -f "hostile_window.exe clicks" 2>/dev/null || true
}

step_open_config() {
  need_program || return 1
  tray_menu "Open Config" || return 1
  expect 10 "a window titled \"$SETTINGS\"" window_count_is "$SETTINGS" 1 || return 1
  local line size
  line=$(window_lines "$SETTINGS" | head -n 1)
  say "$line"
  # 480 x 620 is the size of its content. The window rectangle adds Wine's frame;
  # the X window that Wine made for it is the content alone.
  size=$(xdotool search --onlyvisible --name "^$SETTINGS\$" getwindowgeometry --shell 2>/dev/null |
    awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w "x" h }')
  say "content ${size}"
  [[ "$size" == "480x620" ]] || { fail "\"$SETTINGS\" with content of 480 x 620" "$size; window $line"; return 1; }
  say "screenshot: $(screenshot settings)"
  # Closed as a person would: Alt+F4 over it.
  local x y
  x=$(cut -d' ' -f2 <<<"$line") y=$(cut -d' ' -f3 <<<"$line")
  click_at $((x + 240)) $((y + 40))
  xdotool key alt+F4
  expect 10 "the settings window closed" window_absent "$SETTINGS" || return 1
  expect 5 "the shelf still running" shelf_stays
}

# A click on the grab strip enters the system's move loop as a drag does, and
# must leave the shelf and config.toml as they were.
step_strip_click() {
  need_program || return 1
  local before
  before=$(md5sum <"$FIRST/config.toml")
  log_mark
  click_at 100 8
  expect 10 "the click on the strip in the log" log_since_has "where it was pressed" || return 1
  expect 5 "the shelf still at (0, 0), 200 x 1080" window_rect_is "$SHELF" "0 0 200 1080" || return 1
  [[ "$(md5sum <"$FIRST/config.toml")" == "$before" ]] || {
    fail "config.toml unchanged" "$(grep -F dock_position "$FIRST/config.toml")"
    return 1
  }
  if log_since_has "via snap"; then
    fail "no snap" "$(log_since | grep -F "via snap")"
    return 1
  fi
}

# --- The tray after the shell restarts --------------------------------------------
# Wine's tray host does not come back once it has ended, so shell_restart.exe
# plays the restart: the icon is forgotten, as by a shell that ended, then
# "TaskbarCreated" is broadcast to the top-level windows, as a new shell does.

tray_area_empty() {
  SEEN="a visible 'Wine System Tray' window: $(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null)"
  [[ -z "$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null)" ]]
}
menu_closed() {
  menu_shown && { SEEN="the tray menu still shown"; return 1; }
  return 0
}

step_shell_restart() {
  need_program || return 1
  say "$(wine "$SHELL_RESTART" forget 2>&1 | tr -d '\r')"
  expect 10 "the tray empty once the shell has forgotten the icon" tray_area_empty || return 1
  log_mark
  say "$(wine "$SHELL_RESTART" announce 2>&1 | tr -d '\r')"
  expect 10 "the icon added again" log_since_has "Tray icon added again after the shell restarted" || return 1
  expect 10 "the tray shown again, with the icon" tray_window_placed || return 1
  say "screenshot: $(screenshot icon-back)"
  # A right click opens the menu, and a click elsewhere closes it.
  click_at $((TRAY_X + 10)) $((TRAY_Y + 10)) 3
  expect 10 "the tray menu after a right click on the icon" menu_shown || return 1
  click_at 1000 150
  expect 10 "the menu closed by a click elsewhere" menu_closed || return 1
  # Its items still reach the program.
  tray_menu "Toggle Shelf" || return 1
  expect 10 "the shelf put away by Toggle Shelf" shelf_hidden || return 1
  tray_menu "Toggle Shelf" || return 1
  expect 10 "the shelf back at x = 0 by Toggle Shelf again" shelf_shown
}

step_drag() {
  need_program || return 1
  log_mark
  # From the middle of the grip to the right edge.
  drag_from 100 8 1910 500
  expect 10 "the shelf docked right at (1720, 0), 200 x 1080" window_rect_is "$SHELF" "1720 0 200 1080" || return 1
  expect 10 'dock_position = "right" in config.toml' config_has 'dock_position = "right"' "$FIRST/config.toml" ||
    return 1
  expect 10 "the snap in the log" log_since_has "[shelf] Dock position updated to Right via snap" || return 1
  say "screenshot: $(screenshot docked-right)"
}

step_second_start() {
  need_program || return 1
  local started=$SECONDS code
  (cd "$FIRST" && timeout 15 wine "$FIRST/tessaron.exe" >>"$OUT/tessaron-output.txt" 2>&1)
  code=$?
  local took=$((SECONDS - started))
  say "the second start ended with code $code after $took s"
  ((code == 0)) || { fail "the second start to end with exit code 0" "exit code $code after $took s"; return 1; }
  ((took <= 10)) || { fail "the second start to end within a few seconds" "$took s"; return 1; }
  expect 5 "the first instance still running with its shelf" shelf_stays || return 1
  local first
  first=$(head -n 1 "$LOG")
  [[ "$first" == "$FIRST_LOG_LINE" && "$first" == *"Tessaron starting"* ]] ||
    { fail "the log still beginning with '$FIRST_LOG_LINE'" "$first"; return 1; }
  local starts
  starts=$(grep -c "Tessaron starting" "$LOG")
  ((starts == 1)) || { fail "one start in the log, the first instance's" "$starts lines with 'Tessaron starting'"; return 1; }
}

step_quit() {
  need_program || return 1
  [[ ! -e "$FIRST/groups.json" ]] || { fail "no groups.json before quitting" "$(ls "$FIRST")"; return 1; }
  quit_through_tray || return 1
  expect 10 "no icon left in the tray" tray_area_empty || return 1
  local code
  wait "$TESSARON_PID"
  code=$?
  ((code == 0)) || { fail "exit code 0" "exit code $code"; return 1; }
  [[ -s "$FIRST/groups.json" ]] || { fail "groups.json written" "$(ls "$FIRST")"; return 1; }
  if ! grep -q 'notepad.exe' "$FIRST/groups.json" || ! grep -q 'regedit.exe' "$FIRST/groups.json"; then
    fail "groups.json holding the notepad and regedit groups" "$(head -c 300 "$FIRST/groups.json")"
    return 1
  fi
  cp "$FIRST/groups.json" "$OUT/groups.json"
}

step_auto_hide() {
  make_program_folder "$SECOND"
  set_config_key "$SECOND/config.toml" auto_hide true
  set_config_key "$SECOND/config.toml" first_run_complete true
  set_config_key "$SECOND/config.toml" fullscreen_rules '["notepad.exe"]'
  xdotool mousemove 1000 540
  start_tessaron "$SECOND"
  wait_while 30 program_running window_count_is "$SHELF" 1 || { fail "a window titled \"$SHELF\""; return 1; }
  expect 10 "the shelf hidden at x = -200" window_x_is "$SHELF" -200 || return 1
  say "screenshot: $(screenshot hidden-at-start)"
  xdotool mousemove 0 540
  expect 10 "the shelf slid in to x = 0 with the pointer at the left edge" window_x_is "$SHELF" 0 || return 1
  say "screenshot: $(screenshot peeking)"
  xdotool mousemove 1000 540
  expect 10 "the shelf slid out to x = -200 with the pointer away" window_x_is "$SHELF" -200 || return 1
  # A second start brings the slid-out shelf into view, and the pointer, far
  # away, does not send it off again until it has been to the shelf.
  (cd "$SECOND" && timeout 15 wine "$SECOND/tessaron.exe" >>"$OUT/tessaron-output.txt" 2>&1)
  expect 10 "the shelf slid in to x = 0 after a second start" window_x_is "$SHELF" 0 || return 1
  stays_for 3 "the shelf still at x = 0 with the pointer away" window_x_is "$SHELF" 0 || return 1
  xdotool mousemove 100 540
  sleep 1
  xdotool mousemove 1000 540
  expect 10 "the shelf slid out once the pointer has been to it and left" window_x_is "$SHELF" -200 || return 1
  # Toggle Shelf puts it away for good: the left edge no longer peeks it.
  tray_menu "Toggle Shelf" || return 1
  xdotool mousemove 0 540
  stays_for 3 "the shelf still out of view with the pointer at the left edge" window_x_is "$SHELF" -200 || return 1
  say "screenshot: $(screenshot put-away)"
  tray_menu "Toggle Shelf" || return 1
  expect 10 "the shelf shown at x = 0 by Toggle Shelf again" window_x_is "$SHELF" 0
}

# stays_for SECONDS "what is expected" COMMAND [ARGUMENTS...]: COMMAND holds on
# every look for SECONDS (nothing to wait for when nothing should happen).
stays_for() {
  local seconds=$1 expected=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    "$@" || { fail "$expected"; return 1; }
    sleep 0.3
  done
}

# The second program runs with notepad.exe among the excluded processes
# ("Excluded processes" in the settings window): its groups, written at Quit,
# hold regedit and no notepad.
step_excluded() {
  need_program || return 1
  quit_through_tray || return 1
  wait "$TESSARON_PID"
  SEEN="groups.json: $(head -c 300 "$SECOND/groups.json" 2>/dev/null)"
  grep -q 'regedit.exe' "$SECOND/groups.json" 2>/dev/null || { fail "a regedit group" "$SEEN"; return 1; }
  if grep -qi 'notepad.exe' "$SECOND/groups.json"; then
    fail "no notepad group" "$SEEN"
    return 1
  fi
}

# shellcheck source=tests/e2e/settings_steps.sh
source "$root/tests/e2e/settings_steps.sh"

# --- The run -------------------------------------------------------------------

echo "=== Wine prefix and the other programs (display $DISPLAY)"
fresh_prefix tessaron-e2e
FIRST=$WORK/first
SECOND=$WORK/second
THIRD=$WORK/third
start_notepads_and_regedit
place_apart
say "groups: ${GROUP_LABELS[*]}"

make_program_folder "$FIRST"
xdotool mousemove 1000 540
start_tessaron "$FIRST"

run_step 1 "the shelf window appears at (0, 0), 200 x 1080, topmost, a tool window without caption" step_shelf_window
if ((STARTER_CONFIG)); then
  run_step 1a "the welcome card's \"Got it!\" sets first_run_complete" step_welcome
fi
run_step 2 "the start-up lines and the shelf's measured slots in the log" step_startup_log
run_step 3 "the group cards in the shelf's area" step_cards
run_step 3a "each card's slot holds its windows' picture" step_pictures
run_step 4 "clicks on the regedit card, the notepad card and its header" step_group_clicks
run_step 4a "a click on the clear part of the shelf reaches the window beneath" step_click_through
run_step 5 "Alt+F4 leaves the shelf open" step_alt_f4
run_step 6 "the toggle_shelf hotkey hides and shows the shelf" step_hotkey
run_step 6a "a full-screen window hides the shelf, which comes back as it was (put away: stays away)" step_full_screen
run_step 7 "the tray's \"Open Config\" opens the settings window" step_open_config
run_step 7a "the tray icon comes back after the shell's \"TaskbarCreated\" and its menu still works" step_shell_restart
run_step 8a "a click on the grab strip leaves the shelf and config.toml as they were" step_strip_click
run_step 8 "a drag from the grip to the right edge docks the shelf right" step_drag
run_step 10 "a second start from the same folder ends at once" step_second_start
run_step 11 "the tray's \"Quit Tessaron\" ends the program and writes groups.json" step_quit
for file in tessaron.log config.toml; do cp "$FIRST/$file" "$OUT/first-$file" 2>/dev/null; done
run_step 9 "auto_hide: hidden at start, slides in at the left edge and out again, a second start and Toggle Shelf" step_auto_hide
run_step 9a "an excluded notepad.exe gets no group" step_excluded
for file in tessaron.log config.toml; do cp "$SECOND/$file" "$OUT/second-$file" 2>/dev/null; done
run_step 12 "the settings window: Top, recorded hotkeys (one the program holds), Save, Launch at startup, and the hotkey after a restart" step_settings
for file in tessaron.log config.toml; do cp "$THIRD/$file" "$OUT/third-$file" 2>/dev/null; done

finish_steps "End-to-end test"
