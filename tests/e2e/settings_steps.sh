# The end-to-end test's settings-window step, sourced by run.sh: it uses the
# program folders, the probe and the helpers run.sh and lib.sh set up.
# shellcheck shell=bash

# --- The settings window ----------------------------------------------------------
# Places inside the window's 480 x 620 content, with every section collapsed
# except the one named: section headers at x = 240 (all collapsed: Appearance
# y = 102, Behavior 148, Position & Snapping 194, Hotkeys 240).
SETTINGS_X=0 SETTINGS_Y=0

# centred_top_strip TITLE: the window is at y = 0, 200 high, n * 244 + 48 wide
# for some n >= 1, and centred on the 1920-pixel screen.
centred_top_strip() {
  local line x y w h
  line=$(window_lines "$1" | head -n 1)
  SEEN="'$1': ${line:-no such window}"
  [[ -n "$line" ]] || return 1
  read -r x y w h <<<"$(cut -d' ' -f2-5 <<<"$line")"
  ((y == 0 && h == 200 && w > 48 && (w - 48) % 244 == 0 && 2 * x + w == 1920))
}
settings_origin() {
  eval "$(xdotool search --onlyvisible --name "^$SETTINGS\$" getwindowgeometry --shell 2>/dev/null | head -n 6)"
  SETTINGS_X=$X SETTINGS_Y=$Y
}
# settings_click X Y: a click at content coordinates, then a moment for the redraw.
settings_click() {
  click_at $((SETTINGS_X + $1)) $((SETTINGS_Y + $2))
  sleep 0.7
}
no_reservation() {
  SEEN=$(grep -F "[appbar]" "$LOG" | tail -n 1)
  ! grep -qF "[appbar] Reserved" "$LOG"
}
run_entry() { wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Tessaron 2>/dev/null | tr -d '\r'; }
run_entry_present() {
  SEEN="reg query: $(run_entry | tr '\n' ' ')"
  run_entry | grep -qi 'tessaron.exe'
}
run_entry_absent() { ! run_entry_present; }

step_settings() {
  # The auto-hide step's program holds the tray's first icon: end it first.
  if program_running; then
    quit_through_tray || return 1
  fi
  make_program_folder "$THIRD"
  set_config_key "$THIRD/config.toml" first_run_complete true
  xdotool mousemove 1000 540
  start_tessaron "$THIRD"
  wait_while 60 program_running shelf_ready || { fail "a window titled \"$SHELF\" and the hotkeys registered"; return 1; }
  tray_menu "Open Config" || return 1
  expect 10 "a window titled \"$SETTINGS\"" window_count_is "$SETTINGS" 1 || return 1
  sleep 1
  settings_origin
  say "settings content at ($SETTINGS_X, $SETTINGS_Y)"
  # An edit by hand while the program runs, which the first Save must keep.
  printf '# edited by hand while Tessaron runs\n' >>"$THIRD/config.toml"
  # Appearance starts open: close it, open Position & Snapping and choose "Top".
  settings_click 240 102
  settings_click 240 194
  settings_click 405 244
  say "screenshot: $(screenshot dock-edge-list)"
  settings_click 392 326
  # At the top a collapsed shelf is the strip of its cards, centred: 244
  # pixels a card plus 48, as a snap to the top leaves it. Under Wine the tray's
  # own window may have added a card since the groups were read, so any whole
  # number of cards will do.
  expect 10 "the shelf docked at the top: a centred strip of whole cards, 200 high" \
    centred_top_strip "$SHELF" || return 1
  # "Keep maximised windows beside the shelf", under the monitor choice: off
  # gives the shell the strip back at once, and Save keeps it off.
  log_mark
  settings_click 424 325
  expect 10 "the shelf's strip given back" log_since_has "[appbar] Gave the shelf's strip back" || return 1
  # Hotkeys: "Toggle shelf" records Alt+Shift+PgDn, which the program holds
  # for next_group: the worker gives the hotkeys up while the row records.
  settings_click 240 194
  settings_click 240 240
  log_mark
  settings_click 413 357
  xdotool key alt+shift+Next
  sleep 0.7
  settings_click 65 452
  expect 10 'toggle_shelf = "Alt+Shift+PageDown" in config.toml' \
    config_has 'toggle_shelf = "Alt+Shift+PageDown"' "$THIRD/config.toml" || return 1
  expect 5 "the hotkeys given up while the row recorded, and taken back" \
    log_in_order "Hotkeys released while one is recorded" "Hotkeys registered again registered=" || return 1
  # Then Ctrl+Alt+K over it; K alone is not a combination.
  settings_click 413 357
  xdotool key k
  sleep 0.5
  xdotool key ctrl+alt+k
  sleep 0.7
  say "screenshot: $(screenshot recorded)"
  settings_click 65 452
  expect 10 'toggle_shelf = "Ctrl+Alt+K" in config.toml' config_has 'toggle_shelf = "Ctrl+Alt+K"' "$THIRD/config.toml" ||
    return 1
  expect 5 'dock_position = "top" in config.toml' config_has 'dock_position = "top"' "$THIRD/config.toml" || return 1
  expect 5 'reserve_edge = false in config.toml' config_has 'reserve_edge = false' "$THIRD/config.toml" || return 1
  expect 5 "the hand edit kept in config.toml.bak" config_has '# edited by hand while Tessaron runs' \
    "$THIRD/config.toml.bak" || return 1
  expect 5 "the kept copy in the log" log_has "Kept the edited config.toml as config.toml.bak" || return 1
  # Behavior: "Launch at startup" on and saved sets the Run entry; off and saved removes it.
  settings_click 240 240
  settings_click 240 148
  settings_click 424 274
  settings_click 65 519
  expect 10 "the Run entry naming tessaron.exe" run_entry_present || return 1
  say "Run entry: $(run_entry | grep -i tessaron)"
  say "screenshot: $(screenshot launch-at-startup)"
  settings_click 424 274
  settings_click 65 519
  expect 10 "no Run entry after turning it off" run_entry_absent || return 1
  settings_click 175 519
  expect 10 "the settings window closed by Close" window_absent "$SETTINGS" || return 1
  # The next start registers the recorded combination, which toggles the shelf.
  quit_through_tray || return 1
  start_tessaron "$THIRD"
  wait_while 60 program_running shelf_ready || { fail "a window titled \"$SHELF\" and the hotkeys registered again"; return 1; }
  expect 10 "the shelf at the top again" window_y_is "$SHELF" 0 || return 1
  stays_for 2 "no strip reserved after the restart" no_reservation || return 1
  # The first click on a card of a shelf that was never active expands it.
  local card x y w h left
  expect 10 "the cards measured" cards_measured || return 1
  read -r card x y w h <<<"$(collapsed_cards | head -n 1)"
  # The slots are measured inside the shelf, a strip centred at the top.
  left=$(window_lines "$SHELF" | head -n 1 | cut -d' ' -f2)
  log_mark
  click_at $((left + x + w / 2)) $((y + h / 2))
  expect 10 "the first click expanding card $card" log_since_has "[expand] GroupClicked id=$card" || return 1
  expect 10 "the shelf at the top, expanded" window_y_is "$SHELF" 0 || return 1
  click_at 600 600
  xdotool key ctrl+alt+k
  expect 10 "the shelf hidden where it stands after Ctrl+Alt+K" window_count_is "$SHELF" 1 " 0 [0-9]* 200 .*visible=0" ||
    return 1
  xdotool mousemove 600 600 key ctrl+alt+k
  expect 10 "the shelf back at y = 0 after Ctrl+Alt+K again" window_count_is "$SHELF" 1 " 0 [0-9]* 200 .*visible=1" ||
    return 1
  quit_through_tray
}

