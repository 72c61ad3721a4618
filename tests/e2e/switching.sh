#!/usr/bin/env bash
# Group switching under Wine, with the real tessaron.exe beside two notepads
# and a regedit: after a hotkey and after a click on a card the keyboard is in
# the chosen group's last active window, notepad's Find dialog stays out of its
# card and comes back with notepad, a hotkey held for two seconds switches
# once, a window activated with a click makes its group the active one, and a
# window that hides itself when minimised (as programs that go to the
# notification area do) leaves the shelf and stays hidden through switches.
#
#   tests/e2e/switching.sh [BUILD_DIR]     (default build/windows-cross)
#
# Runs on a virtual display of its own in a throwaway Wine prefix; screenshots
# and logs end up in build/e2e-switching/. Exit code 0 when every step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/e2e-switching"

HELPER=$build_dir/wine-tests/hostile_window.exe
[[ -f "$HELPER" ]] || { echo "missing $HELPER: build the Windows programs first (make windows)" >&2; exit 2; }

NOTEPAD="Untitled - Notepad"
TRAY="Goes to the tray"
REGEDIT="Registry Editor"
FIND="Find"

# FOREGROUND: "TITLE<tab>PROCESS<tab>HANDLE<tab>PID" of the window in front.
FOREGROUND=""
read_foreground() { FOREGROUND=$(probe foreground); }
foreground_handle() { read_foreground && cut -f3 <<<"$FOREGROUND"; }
# foreground_is HANDLE: that window is in front.
foreground_is() {
  read_foreground
  SEEN="in front: ${FOREGROUND:-nothing}"
  [[ "$(cut -f3 <<<"$FOREGROUND")" == "$1" ]]
}
# foreground_of PROCESS: a window of that executable is in front.
foreground_of() {
  read_foreground
  SEEN="in front: ${FOREGROUND:-nothing}"
  [[ "$(cut -f2 <<<"$FOREGROUND")" == "$1" ]]
}
# group_size_is LABEL N: the probe files N windows into group LABEL.
group_size_is() {
  local size
  size=$(probe groups | awk -F'\t' -v l="$1" '$1 == l { print $2; exit }')
  SEEN="group $1 of ${size:-no} windows"
  [[ "$size" == "$2" ]]
}
regedit_handle() { probe windows | awk -F'\t' -v t="$REGEDIT" '$1 == t { print $3; exit }'; }

# Wine's hotkeys see keys only while one of its windows has the keyboard, and
# without a window manager the keyboard follows the pointer: the keys are
# pressed with the pointer over the shelf.
over_shelf() {
  local line
  line=$(window_lines "$SHELF" | head -n 1)
  xdotool mousemove $(($(cut -d' ' -f2 <<<"$line") + $(cut -d' ' -f4 <<<"$line") / 2)) \
    $(($(cut -d' ' -f3 <<<"$line") + $(cut -d' ' -f5 <<<"$line") / 2))
  sleep 0.3
}
# group_key INDEX: the starter's hotkey of the group at shelf position INDEX.
group_key() {
  over_shelf
  log_mark
  xdotool key "alt+shift+$(($1 + 1))"
  expect 5 "the hotkey heard" log_since_has "[hotkey] Pressed switch_group_$1"
}

# click_notepad N: a click into the Nth notepad (0 or 1), where place_apart put it.
click_notepad() {
  click_at 540 $((260 + 500 * $1))
  sleep 0.5
}

# The person worked last in one notepad, then in regedit: a hotkey to
# notepad's group gives the keyboard to that notepad, whichever it is of the
# two, and one to regedit's to regedit.
step_hotkey() {
  need_program || return 1
  local n last regedit
  regedit=$(regedit_handle)
  for n in 1 0; do
    click_notepad "$n"
    expect 5 "notepad $n in front after a click on it" foreground_of notepad.exe || return 1
    last=$(foreground_handle)
    say "notepad $n is window $last"
    group_key "$REGEDIT_CARD" || return 1
    expect 5 "regedit ($regedit) in front after its group's hotkey" foreground_is "$regedit" || return 1
    group_key "$NOTEPAD_CARD" || return 1
    expect 5 "the last active notepad ($last) in front after its group's hotkey" foreground_is "$last" || return 1
  done
  say "$(screenshot after-hotkeys)"
}

step_card_click() {
  need_program || return 1
  local regedit
  regedit=$(regedit_handle)
  read_cards
  ((${#CARDS[@]} > REGEDIT_CARD)) || { fail "regedit's card measured"; return 1; }
  log_mark
  click_at $(($(card_field "$REGEDIT_CARD" 2) + $(card_field "$REGEDIT_CARD" 4) / 2)) \
    $(($(card_field "$REGEDIT_CARD" 3) + $(card_field "$REGEDIT_CARD" 5) / 2))
  expect 5 "the click heard" log_since_has "[expand] GroupClicked" || return 1
  expect 5 "regedit ($regedit) in front after a click on its card" foreground_is "$regedit" || return 1
  say "$(screenshot after-card-click)"
  # Back to notepad's group by its hotkey, for the next step.
  group_key "$NOTEPAD_CARD" && expect 5 "a notepad in front" foreground_of notepad.exe
}

# An owned dialog is no window of the card, and travels with its owner.
step_find_dialog() {
  need_program || return 1
  click_notepad 0
  xdotool key ctrl+f
  expect 10 "notepad's Find dialog" window_count_is "$FIND" 1 || return 1
  say "$(window_lines "$FIND")"
  local listed
  listed=$(probe windows | grep -c "^$FIND"$'\t')
  ((listed == 0)) || { fail "Find not among the listed windows" "$(probe windows | tr '\n' ';')"; return 1; }
  expect 5 "notepad's group still of two windows" group_size_is notepad.exe 2 || return 1
  group_key "$REGEDIT_CARD" || return 1
  expect 5 "the notepads minimised" every_window_has "$NOTEPAD" iconic=1 || return 1
  # Windows hides an owned window with its owner; Wine 8 leaves it shown. On
  # both, the switch must not minimise it on its own.
  say "away: $(window_lines "$FIND")"
  expect 5 "Find not minimised on its own" every_window_has "$FIND" iconic=0 || return 1
  group_key "$NOTEPAD_CARD" || return 1
  expect 5 "the notepads back" every_window_has "$NOTEPAD" iconic=0 || return 1
  expect 5 "Find back with notepad" every_window_has "$FIND" visible=1 iconic=0 || return 1
  say "$(screenshot find-back)"
  xdotool key Escape
}

# The keyboard repeats a held combination about 30 times a second.
step_held_hotkey() {
  need_program || return 1
  over_shelf
  log_mark
  xdotool keydown alt+shift+$((REGEDIT_CARD + 1))
  sleep 2
  xdotool keyup alt+shift+$((REGEDIT_CARD + 1))
  sleep 1
  local presses
  presses=$(log_since | grep -cF "[hotkey] Pressed switch_group_$REGEDIT_CARD")
  say "[hotkey] Pressed lines in two seconds: $presses"
  ((presses == 1)) || { fail "one press heard for a hotkey held two seconds" "$presses"; return 1; }
  expect 5 "regedit in front" foreground_of regedit.exe
}

winemine_shown() {
  SEEN="no visible window of winemine.exe"
  [[ -n "$(xdotool search --onlyvisible --classname '^winemine.exe$' 2>/dev/null)" ]]
}

# Winemine opens beside the notepads (and takes the foreground as it opens);
# a click on a notepad makes notepad's group the active one, a click on
# winemine winemine's, and nothing is minimised or restored for either.
step_click_on_a_window() {
  need_program || return 1
  group_key "$NOTEPAD_CARD" || return 1
  expect 5 "the notepads back" every_window_has "$NOTEPAD" iconic=0 || return 1
  wine winemine >/dev/null 2>&1 &
  expect 30 "winemine's window" winemine_shown || return 1
  place_apart
  sleep 1
  log_mark
  click_notepad 1
  expect 5 "notepad in front after a click on it" foreground_of notepad.exe || return 1
  expect 5 "notepad's group active" log_since_has "group=notepad.exe" || return 1
  log_mark
  click_at 1040 800
  expect 5 "winemine in front after a click on it" foreground_of winemine.exe || return 1
  expect 5 "winemine's group active" log_since_has "group=winemine.exe" || return 1
  say "$(screenshot clicked-winemine)"
  expect 2 "the notepads left as they were" every_window_has "$NOTEPAD" iconic=0
}

tray_window_listed() {
  SEEN="listed: $(probe windows | cut -f1 | tr '\n' ';')"
  probe windows | grep -q "^$TRAY"$'\t'
}
tray_window_unlisted() { ! tray_window_listed; }

# A switch away minimises the window, which then hides itself: it leaves the
# shelf, and no later switch shows it again (only its program may).
step_hidden_to_the_tray() {
  need_program || return 1
  log_mark
  (cd "$WORK" && timeout 300 wine "$HELPER" tray "$TRAY" >/dev/null 2>&1 &)
  expect 20 "the tray program's window" every_window_has "$TRAY" visible=1 || return 1
  expect 10 "listed" tray_window_listed || return 1
  # It opened in front, so its group is the active one: the switch minimises it.
  expect 5 "its group active" log_since_has "group=hostile_window.exe" || return 1
  group_key "$NOTEPAD_CARD" || return 1
  expect 5 "it hid itself once minimised" every_window_has "$TRAY" visible=0 || return 1
  expect 5 "no longer listed" tray_window_unlisted || return 1
  group_key "$REGEDIT_CARD" || return 1
  group_key "$NOTEPAD_CARD" || return 1
  sleep 1
  expect 2 "still hidden after two more switches" every_window_has "$TRAY" visible=0 || return 1
  say "$(screenshot tray-program-hidden)"
}

fresh_prefix tessaron-e2e-switching
DIR=$WORK/program
program_folder "$DIR"
starter_config "$DIR"
set_config_key "$DIR/config.toml" first_run_complete true
start_notepads_and_regedit
place_apart
NOTEPAD_CARD=$(index_of notepad.exe) && REGEDIT_CARD=$(index_of regedit.exe) ||
  { echo "no notepad and regedit among the groups: ${GROUP_LABELS[*]}" >&2; exit 1; }
say "groups: ${GROUP_LABELS[*]}"
xdotool mousemove 1000 540
start_tessaron "$DIR"
wait_while 40 program_running shelf_ready || { echo "no shelf: $SEEN" >&2; exit 1; }
wait_for 10 cards_at_least 2 || { echo "no cards measured: $SEEN" >&2; exit 1; }

run_step 1 "a group's hotkey gives the keyboard to its last active window" step_hotkey
run_step 2 "a click on regedit's card gives it the keyboard" step_card_click
run_step 3 "notepad's Find dialog: not on the card, away and back with notepad" step_find_dialog
run_step 4 "a hotkey held for two seconds switches once" step_held_hotkey
run_step 5 "a window activated with a click makes its group the active one" step_click_on_a_window
run_step 6 "a window hidden to the tray leaves the shelf and no switch shows it" step_hidden_to_the_tray
cp "$LOG" "$OUT/tessaron.log" 2>/dev/null
finish_steps "The switching test"
