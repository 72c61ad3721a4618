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

# The time stamp of the first log line after the mark that holds TEXT, in seconds.
stamp_of() {
  log_since | grep -F -- "$1" | head -n 1 | cut -d' ' -f1 |
    awk -F'T' '{ split($2, t, ":"); sub("Z", "", t[3]); printf "%.6f\n", t[1] * 3600 + t[2] * 60 + t[3] }'
}
# ms_between A B: milliseconds from the first line with A to the first with B after the mark.
ms_between() {
  local a b
  a=$(stamp_of "$1") b=$(stamp_of "$2")
  [[ -n "$a" && -n "$b" ]] && awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

# start_and_wait CHECK COUNT: starts the program and waits for its shelf and for CHECK COUNT (cards).
start_and_wait() {
  log_mark
  start_tessaron "$DIR"
  wait_while 40 program_running shelf_ready || { fail "the shelf and its hotkeys"; return 1; }
  expect 10 "$2 cards measured" "$1" "$2"
}

# The first session's groups: notepad's, regedit's and the one of the
# windows of Wine's own explorer.exe (its tray), which opens with the program.
step_first_session() {
  start_and_wait cards_at_least 2 || return 1
  sleep 2
  read_cards
  say "cards: ${CARDS[*]}"
  quit_through_tray || return 1
  GROUP_COUNT=$(grep -c '"name"' "$DIR/groups.json" 2>/dev/null)
  say "groups.json holds $GROUP_COUNT groups"
  expect 5 "groups.json with notepad and regedit" file_has "$DIR/groups.json" '"regedit.exe"' || return 1
  cp "$DIR/groups.json" "$OUT/groups-before.json"
  BEFORE=$(cat "$DIR/groups.json"; printf x)
  start_and_wait cards_are "$GROUP_COUNT"
}

# drag_card FROM TO: drags card FROM's slot onto the middle of card TO, with a
# screenshot while the pointer is on its way.
drag_card() {
  drag_from $(($(card_field "$1" 2) + $(card_field "$1" 4) / 2)) $(($(card_field "$1" 3) + $(card_field "$1" 5) / 2)) \
    $(($(card_field "$2" 2) + $(card_field "$2" 4) / 2)) $(($(card_field "$2" 3) + $(card_field "$2" 5) / 2)) \
    drag-in-progress
}

step_merge() {
  need_program || return 1
  log_mark
  drag_card "$REGEDIT_CARD" "$NOTEPAD_CARD"
  expect 1 "groups.json with one group fewer" groups_in_file $((GROUP_COUNT - 1)) || return 1
  expect 2 "both executables in it" file_has "$DIR/groups.json" '"regedit.exe"' || return 1
  expect 2 "the log's merge" log_since_has "[groups] Merged regedit.exe into notepad.exe" || return 1
  expect 5 "one card fewer" cards_are $((GROUP_COUNT - 1)) || return 1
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
  sleep 0.5
  collapse_if_expanded
}

# The double click's first click expanded the card (as any click does); a
# click on its header, where the label was, folds it again.
collapse_if_expanded() {
  local last
  last=$(grep -F "[expand] GroupClicked" "$LOG" | tail -n 1)
  if [[ "$last" == *"collapsing=false"* ]]; then
    click_at "$LABEL_X" "$LABEL_Y"
    sleep 0.5
  fi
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
  # The rename through the note's "Undo", in the shelf's bottom right corner
  # for ten seconds after it; the merge through the menu's last line (Rename,
  # Take out x 2, Dissolve group, Move up, Move down, Undo).
  say "the note: $(screenshot undo-note)"
  click_at 175 1060
  expect 2 "the rename undone" log_since_has "[groups] Undid: Renamed" || return 1
  menu_choose 6 7 || return 1
  expect 2 "the merge undone" log_since_has "[groups] Undid: Merged regedit.exe into notepad.exe" || return 1
  expect 2 "groups.json's bytes as before the merge" file_is "$DIR/groups.json" "${BEFORE%x}" || return 1
  expect 5 "all the cards again" cards_are "$GROUP_COUNT"
}

step_again_and_restart() {
  need_program || return 1
  drag_card "$REGEDIT_CARD" "$NOTEPAD_CARD"
  expect 2 "one group fewer" groups_in_file $((GROUP_COUNT - 1)) || return 1
  expect 5 "one card fewer" cards_are $((GROUP_COUNT - 1)) || return 1
  rename_to "$NAME"
  expect 2 "\"$NAME\" in groups.json" file_has "$DIR/groups.json" "\"name\": \"$NAME\"" || return 1
  quit_through_tray || return 1
  start_and_wait cards_are $((GROUP_COUNT - 1)) || return 1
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

# A new program's window, found by the listing a window event brings rather
# than by the next poll (every 500 ms), and drawn as a new card. The poll may
# still come first now and then, when it falls just after the window shows:
# then the window is closed and another tried, up to three.
new_card_measured() {
  SEEN="no new card measured"
  log_since | grep -F "[bounds] MEASURED" | grep -qvF -f <(printf '%s\n' "${KNOWN_IDS[@]}")
}
step_new_window_between_polls() {
  need_program || return 1
  local try opened events drawn
  mapfile -t KNOWN_IDS < <(grep -o '\[bounds\] MEASURED id=[^ ]*' "$LOG" | sort -u | sed 's/.*id=//')
  for try in 1 2 3; do
    log_mark
    opened=$(date -u +%H:%M:%S.%N | awk -F: '{ printf "%.6f\n", $1 * 3600 + $2 * 60 + $3 }')
    wine winemine >/dev/null 2>&1 &
    expect 10 "winemine's card" new_card_measured || return 1
    events=$(stamp_of "[events] New windows found between polls")
    drawn=$(log_since | grep -F "[bounds] MEASURED" | grep -vF -f <(printf '%s\n' "${KNOWN_IDS[@]}") | head -n 1 |
      cut -d' ' -f1 | awk -F'T' '{ split($2, t, ":"); sub("Z", "", t[3]); printf "%.6f\n", t[1] * 3600 + t[2] * 60 + t[3] }')
    if [[ -n "$events" ]] && awk -v e="$events" -v d="$drawn" 'BEGIN { exit !(e <= d) }'; then
      say "try $try: started to card drawn $(awk -v a="$opened" -v b="$drawn" 'BEGIN { printf "%.0f", (b - a) * 1000 }') ms" \
        "(Wine's start of the program included); the event's listing to the card $(awk -v a="$events" -v b="$drawn" \
        'BEGIN { printf "%.0f", (b - a) * 1000 }') ms"
      # winemine's group stays, after the others; its window, which opened
      # over the shelf's corner, goes out of the way.
      GROUP_COUNT=$((GROUP_COUNT + 1))
      xdotool search --onlyvisible --classname '^winemine.exe$' windowmove 1400 600 >/dev/null 2>&1
      return 0
    fi
    say "try $try: the poll found winemine first"
    mapfile -t KNOWN_IDS < <(grep -o '\[bounds\] MEASURED id=[^ ]*' "$LOG" | sort -u | sed 's/.*id=//')
    wine taskkill /im winemine.exe /f >/dev/null 2>&1
    # winemine's window came to the front, so its group is the active one and
    # stays, empty, and the next winemine would join it without a new card: a
    # click into the first notepad makes notepad's the active group, and the
    # empty one goes.
    click_at 540 270
    expect 10 "winemine's empty card gone" cards_are "$GROUP_COUNT" || return 1
  done
  fail "a window event's listing finding winemine before the poll" "the poll first, three times"
}

fresh_prefix tessaron-e2e-groups
DIR=$WORK/program
program_folder "$DIR"
starter_config "$DIR"
set_config_key "$DIR/config.toml" first_run_complete true
start_notepads_and_regedit
place_apart
GROUP_COUNT=0
NOTEPAD_CARD=$(index_of notepad.exe) && REGEDIT_CARD=$(index_of regedit.exe) ||
  { echo "no notepad and regedit among the groups: ${GROUP_LABELS[*]}" >&2; exit 1; }
# The merged card keeps notepad's place, so it must come first for the card indices to hold.
((NOTEPAD_CARD < REGEDIT_CARD)) || { echo "notepad's group after regedit's: ${GROUP_LABELS[*]}" >&2; exit 1; }
say "groups: ${GROUP_LABELS[*]}"
xdotool mousemove 1000 540

run_step 1 "a first session writes groups.json with notepad and regedit" step_first_session
run_step 2 "winemine opened while the program runs: its card comes from a window event, not the next poll" \
  step_new_window_between_polls
run_step 3 "regedit's card dragged onto notepad's: one card, and groups.json at once" step_merge
run_step 4 "a double click on the label, \"$NAME\" typed and Enter: the file has the name" step_rename
run_step 5 "two undos, by the note and by the card's menu: groups.json's bytes as before the merge" step_undo_twice
run_step 6 "merged and renamed again, then a restart: \"$NAME\" is back" step_again_and_restart
run_step 7 "a hand edit of groups.json, then a rename on the shelf: the hand edit in groups.json.bak" \
  step_hand_edit_kept
quit_through_tray >/dev/null 2>&1
cp "$DIR/tessaron.log" "$DIR/groups.json" "$OUT/" 2>/dev/null

finish_steps "Groups test"
