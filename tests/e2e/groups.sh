#!/usr/bin/env bash
# Groups made on the shelf under Wine, with the real tessaron.exe beside two
# notepads and a regedit: a card dragged onto another merges them, a double
# click renames, the undo note and the card's menu take edits back, and every
# edit is in groups.json at once, a hand edit kept as groups.json.bak.
#
#   tests/e2e/groups.sh [BUILD_DIR]     (default build/windows-cross)
#
# Runs on a virtual display of its own in a throwaway Wine prefix; screenshots,
# logs and files end up in build/e2e-groups/. Exit code 0 when every step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/e2e-groups"

NOTEPAD="Untitled - Notepad"
REGEDIT="Registry Editor"
NAME="Work ✓"
HAND_EDIT='[
  {"name": "Edited by hand", "process_names": ["regedit.exe", "notepad.exe"]}
]'

# file_is FILE TEXT: the file holds exactly TEXT.
file_is() {
  SEEN="$1: $(head -c 300 "$1" 2>/dev/null | tr '\n' ' ')"
  [[ -f "$1" ]] && [[ "$(cat "$1"; printf x)" == "$2x" ]]
}
file_has() {
  SEEN="$1: $(head -c 300 "$1" 2>/dev/null | tr '\n' ' ')"
  grep -qF -- "$2" "$1" 2>/dev/null
}
# groups_in_file N: groups.json lists N groups.
groups_in_file() {
  SEEN="$DIR/groups.json: $(tr '\n' ' ' <"$DIR/groups.json" 2>/dev/null | head -c 300)"
  [[ "$(grep -c '"name"' "$DIR/groups.json" 2>/dev/null)" == "$1" ]]
}

# The cards as the log last measured them, in shelf order: CARDS[i] is "ID X Y W H" of its slot.
read_cards() {
  mapfile -t CARDS < <(collapsed_cards)
  SEEN="${#CARDS[@]} cards measured: ${CARDS[*]}"
}
cards_are() { read_cards && ((${#CARDS[@]} == $1)); }
# card_field I FIELD: 1 id, 2 x, 3 y, 4 width, 5 height of card I's slot.
card_field() { cut -d' ' -f"$2" <<<"${CARDS[$1]}"; }

# The time stamp of the first log line after the mark that holds TEXT, in seconds.
stamp_of() {
  log_since | grep -F -- "$1" | head -n 1 | cut -d' ' -f1 |
    awk -F'T' '{ split($2, t, ":"); sub("Z", "", t[3]); print t[1] * 3600 + t[2] * 60 + t[3] }'
}
# ms_between A B: milliseconds from the first line with A to the first with B after the mark.
ms_between() {
  local a b
  a=$(stamp_of "$1") b=$(stamp_of "$2")
  [[ -n "$a" && -n "$b" ]] && awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

# index_of LABEL: the card's place among GROUP_LABELS (the shelf's order, as the probe files windows).
index_of() {
  local i
  for i in "${!GROUP_LABELS[@]}"; do [[ "${GROUP_LABELS[$i]}" == "$1" ]] && { echo "$i"; return 0; }; done
  return 1
}

start_and_wait() {
  log_mark
  start_tessaron "$DIR"
  wait_while 40 program_running shelf_ready || { fail "the shelf and its hotkeys"; return 1; }
  expect 10 "$1 cards measured" cards_are "$1"
}

step_first_session() {
  start_and_wait "$GROUPS" || return 1
  say "cards: ${CARDS[*]}"
  quit_through_tray || return 1
  expect 5 "groups.json with $GROUPS groups" groups_in_file "$GROUPS" || return 1
  cp "$DIR/groups.json" "$OUT/groups-before.json"
  BEFORE=$(cat "$DIR/groups.json"; printf x)
  start_and_wait "$GROUPS"
}

# drag_card FROM TO: drags card FROM's slot onto the middle of card TO, with a
# screenshot while the pointer is on its way.
drag_card() {
  local from=$1 to=$2 x y to_x to_y i steps=12
  x=$(($(card_field "$from" 2) + $(card_field "$from" 4) / 2))
  y=$(($(card_field "$from" 3) + $(card_field "$from" 5) / 2))
  to_x=$(($(card_field "$to" 2) + $(card_field "$to" 4) / 2))
  to_y=$(($(card_field "$to" 3) + $(card_field "$to" 5) / 2))
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((x + (to_x - x) * i / steps)) $((y + (to_y - y) * i / steps))
    sleep 0.05
  done
  sleep 0.3
  say "dragging: $(screenshot drag-in-progress)"
  xdotool mouseup 1
}

step_merge() {
  need_program || return 1
  log_mark
  drag_card "$REGEDIT_CARD" "$NOTEPAD_CARD"
  expect 1 "groups.json with one group fewer" groups_in_file $((GROUPS - 1)) || return 1
  expect 2 "both executables in it" file_has "$DIR/groups.json" '"regedit.exe"' || return 1
  expect 2 "the log's merge" log_since_has "[groups] Merged regedit.exe into notepad.exe" || return 1
  expect 5 "one card fewer" cards_are $((GROUPS - 1)) || return 1
  say "drop to file: $(ms_between "[edit] Asked the worker" "[groups] Saved groups.json") ms;" \
    "drop to the shelf's new groups: $(ms_between "[edit] Asked the worker" "[edit] Drawing the groups") ms"
  say "$(screenshot merged)"
}

# The label of the merged card (notepad's, which kept its place), above its slot.
label_point() {
  LABEL_X=$(($(card_field "$NOTEPAD_CARD" 2) + 60)) LABEL_Y=$(($(card_field "$NOTEPAD_CARD" 3) - 14))
}

rename_to() {
  label_point
  xdotool mousemove "$LABEL_X" "$LABEL_Y" click --repeat 2 --delay 120 1
  sleep 0.8
  say "the field: $(screenshot rename-field)"
  xdotool type --delay 40 "$1"
  sleep 0.3
  say "typed: $(screenshot rename-typed)"
  xdotool key Return
}

step_rename() {
  need_program || return 1
  log_mark
  rename_to "$NAME"
  expect 2 "\"$NAME\" in groups.json" file_has "$DIR/groups.json" "\"name\": \"$NAME\"" || return 1
  say "$(screenshot renamed)"
}

# menu_choose INDEX COUNT: right-clicks the merged card and picks item INDEX
# of its COUNT items.
menu_choose() {
  label_point
  click_at "$LABEL_X" "$LABEL_Y" 3
  wait_for 5 menu_shown || { fail "the card's menu after a right click"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$MENU_WINDOW")"
  say "card menu at ($X, $Y) ${WIDTH}x${HEIGHT}: $(screenshot card-menu)"
  click_at $((X + WIDTH / 2)) $((Y + 3 + (HEIGHT - 6) * (2 * $1 + 1) / (2 * $2)))
}

step_undo_twice() {
  need_program || return 1
  log_mark
  # Undo the rename through the menu's last line: Rename, Take out x 2, Dissolve, Move up, Move down, Undo.
  menu_choose 6 7 || return 1
  expect 2 "the rename undone" log_since_has "[groups] Undid: Renamed" || return 1
  menu_choose 6 7 || return 1
  expect 2 "the merge undone" log_since_has "[groups] Undid: Merged regedit.exe into notepad.exe" || return 1
  expect 2 "groups.json's bytes as before the merge" file_is "$DIR/groups.json" "${BEFORE%x}" || return 1
  expect 5 "all the cards again" cards_are "$GROUPS"
}

step_again_and_restart() {
  need_program || return 1
  drag_card "$REGEDIT_CARD" "$NOTEPAD_CARD"
  expect 2 "one group fewer" groups_in_file $((GROUPS - 1)) || return 1
  expect 5 "one card fewer" cards_are $((GROUPS - 1)) || return 1
  rename_to "$NAME"
  expect 2 "\"$NAME\" in groups.json" file_has "$DIR/groups.json" "\"name\": \"$NAME\"" || return 1
  quit_through_tray || return 1
  start_and_wait $((GROUPS - 1)) || return 1
  expect 2 "\"$NAME\" still in groups.json" file_has "$DIR/groups.json" "\"name\": \"$NAME\"" || return 1
  say "$(screenshot restarted)"
}

step_hand_edit_kept() {
  need_program || return 1
  log_mark
  printf '%s' "$HAND_EDIT" >"$DIR/groups.json"
  rename_to "Home"
  expect 2 "the hand edit in groups.json.bak" file_is "$DIR/groups.json.bak" "$HAND_EDIT" || return 1
  expect 2 "the log says so" log_since_has "Kept the edited groups.json as groups.json.bak" || return 1
  expect 2 "\"Home\" in groups.json" file_has "$DIR/groups.json" '"name": "Home"'
}

fresh_prefix tessaron-e2e-groups
DIR=$WORK/program
program_folder "$DIR"
starter_config "$DIR"
set_config_key "$DIR/config.toml" first_run_complete true
start_notepads_and_regedit
place_apart
# Wine's own explorer.exe windows make a group too.
GROUPS=${#GROUP_LABELS[@]}
NOTEPAD_CARD=$(index_of notepad.exe) && REGEDIT_CARD=$(index_of regedit.exe) ||
  { echo "no notepad and regedit among the groups: ${GROUP_LABELS[*]}" >&2; exit 1; }
# The merged card keeps notepad's place, so it must come first for the card indices to hold.
((NOTEPAD_CARD < REGEDIT_CARD)) || { echo "notepad's group after regedit's: ${GROUP_LABELS[*]}" >&2; exit 1; }
say "groups: ${GROUP_LABELS[*]}"
xdotool mousemove 1000 540

run_step 1 "a first session writes groups.json with notepad and regedit" step_first_session
run_step 2 "regedit's card dragged onto notepad's: one card, and groups.json at once" step_merge
run_step 3 "a double click on the label, \"$NAME\" typed and Enter: the file has the name" step_rename
run_step 4 "two undos through the card's menu: groups.json's bytes as before the merge" step_undo_twice
run_step 5 "merged and renamed again, then a restart: \"$NAME\" is back" step_again_and_restart
run_step 6 "a hand edit of groups.json, then a rename on the shelf: the hand edit in groups.json.bak" \
  step_hand_edit_kept
quit_through_tray >/dev/null 2>&1
cp "$DIR/tessaron.log" "$DIR/groups.json" "$OUT/" 2>/dev/null

finish_steps "Groups test"
