#!/usr/bin/env bash
# Hand-edited files under Wine, with the real tessaron.exe: a mistake is shown
# (standard error, the log, the tray's balloon, `tessaron-probe check`) and
# never costs the person their text.
#
#   tests/e2e/files.sh [BUILD_DIR]     (default build/windows-cross)
#
# Runs on a virtual display of its own in a throwaway Wine prefix; screenshots,
# logs and files end up in build/e2e-files/. Exit code 0 when every step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/e2e-files"

# The person's groups, the last one followed by a comma JSON does not allow.
TRAILING_COMMA='[
  {
    "name": "Work",
    "process_names": [
      "notepad.exe",
    ]
  }
]'
WORK_GROUP='[["Work", ["notepad.exe"]]]'
HAND_EDIT='[
  {"name": "Edited by hand", "process_names": ["regedit.exe", "notepad.exe"]}
]'

WRONG_TYPE_CONFIG='first_run_complete = true
shelf_width = "wide"
'

# make_folder DIR CONFIG GROUPS: the program and its probe beside the two files.
make_folder() {
  local dir=$1
  program_folder "$dir"
  cp "$PROBE" "$dir/"
  printf '%s' "$2" >"$dir/config.toml"
  printf '%s' "$3" >"$dir/groups.json"
}

# file_is FILE TEXT: the file holds exactly TEXT.
file_is() {
  SEEN="$1: $(head -c 200 "$1" 2>/dev/null | tr '\n' ' ')"
  [[ -f "$1" ]] && [[ "$(cat "$1"; printf x)" == "$2x" ]]
}

step_check_finds_the_problems() {
  local output code
  output=$(cd "$BROKEN" && wine "$BROKEN/tessaron-probe.exe" check 2>/dev/null | tr -d '\r')
  code=${PIPESTATUS[0]}
  printf '%s\n' "$output" | sed 's/^/    | /'
  [[ "$output" == *"config.toml: line 2, column 15: invalid type for \`shelf_width\`"* ]] ||
    { fail "check names config.toml's line 2, column 15" "$output"; return 1; }
  [[ "$output" == *"groups.json: line 6, column 5: syntax error while parsing value"* ]] ||
    { fail "check names groups.json's line 6, column 5" "$output"; return 1; }
  # The exit code of the whole pipeline is tr's; ask again for the probe's own.
  (cd "$BROKEN" && wine "$BROKEN/tessaron-probe.exe" check >/dev/null 2>&1)
  code=$?
  ((code == 1)) || { fail "check's exit code 1" "$code"; return 1; }
}

step_problems_shown() {
  start_tessaron "$BROKEN" "$BROKEN/standard-error.txt"
  # The balloon points at the icon, which starts out under the shelf.
  expect 30 "the 'Wine System Tray' window at ($TRAY_X, $TRAY_Y)" tray_window_placed || return 1
  expect 10 "the balloon beside the tray icon" balloon_shown || return 1
  say "$SEEN; screenshot: $(screenshot balloon)"
  expect 30 "both problems in the log as warnings" log_in_order \
    "WARN tessaron: [tessaron] Failed to parse config.toml: invalid type for \`shelf_width\`" \
    "WARN tessaron: [tessaron] Failed to parse groups.json: parse error at line 6, column 5" || return 1
  expect 20 "the balloon's outcome in the log" log_has "Tray balloon" || return 1
  say "$(grep -F "Tray balloon" "$LOG")"
  expect 10 "the stderr lines as they always were" grep -qF \
    "[tessaron] Failed to parse groups.json: parse error at line 6, column 5" "$BROKEN/standard-error.txt"
}

# orange_pixels PNG GEOMETRY: how many pixels of the area are the warning strip's
# orange (255, 178, 76), give or take the text's smoothing.
orange_pixels() {
  convert "$1" -crop "$2" +repage -fuzz 12% -fill '#00FF00' -opaque 'rgb(255,178,76)' \
    -fill black +opaque '#00FF00' -channel G -separate -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

step_settings_strip() {
  program_running || { fail "tessaron.exe running"; return 1; }
  tray_menu "Open Config" || return 1
  expect 10 "a window titled \"$SETTINGS\"" window_count_is "$SETTINGS" 1 || return 1
  sleep 1
  eval "$(xdotool search --onlyvisible --name "^$SETTINGS\$" getwindowgeometry --shell 2>/dev/null | head -n 6)"
  local shot count
  shot=$(screenshot settings-strip)
  say "settings at ($X, $Y); screenshot: $shot"
  # Under the subtitle: the two problems and what Save will do, in orange.
  count=$(orange_pixels "$shot" "432x90+$((X + 24))+$((Y + 60))")
  say "orange pixels under the subtitle: $count"
  ((count > 200)) || { fail "the warning strip's orange text under the subtitle" "$count orange pixels"; return 1; }
  xdotool mousemove $((X + 240)) $((Y + 20)) key alt+F4
  expect 10 "the settings window closed" window_absent "$SETTINGS"
}

step_quit_keeps_the_unreadable_groups() {
  program_running || { fail "tessaron.exe running"; return 1; }
  quit_through_tray || return 1
  expect 5 "groups.json.bak holds the original bytes" file_is "$BROKEN/groups.json.bak" "$TRAILING_COMMA" || return 1
  expect 5 "the log says the copy was kept" log_has \
    "INFO tessaron: Kept the unreadable groups.json as groups.json.bak" || return 1
  expect 5 "groups.json now holds groups" grep -q '"process_names"' "$BROKEN/groups.json" || return 1
  expect 5 "config.toml untouched" file_is "$BROKEN/config.toml" "$WRONG_TYPE_CONFIG"
}

step_hand_edit_survives_quit() {
  start_tessaron "$EDITED" "$EDITED/standard-error.txt"
  expect 30 "tessaron.log" test -f "$LOG" || return 1
  expect 30 "the worker's first groups" log_has "Initial groups built" || return 1
  expect 20 "the hotkeys step of the worker's start" log_has "Hotkeys registered" || return 1
  printf '%s' "$HAND_EDIT" >"$EDITED/groups.json"
  quit_through_tray || return 1
  expect 5 "groups.json is still the person's text" file_is "$EDITED/groups.json" "$HAND_EDIT" || return 1
  expect 5 "the log says why nothing was saved" log_has \
    "WARN tessaron: groups.json was changed since Tessaron read it; keeping it and not saving the groups" || return 1
  [[ ! -e "$EDITED/groups.json.bak" ]] || { fail "no groups.json.bak" "one was written"; return 1; }
  ! log_has "Tray balloon" || { fail "no balloon for good files" "$(grep -F "Tray balloon" "$LOG")"; return 1; }
}

fresh_prefix tessaron-e2e-files
BROKEN=$WORK/broken
EDITED=$WORK/edited
make_folder "$BROKEN" "$WRONG_TYPE_CONFIG" "$TRAILING_COMMA"
make_folder "$EDITED" "first_run_complete = true
" "$WORK_GROUP"
xdotool mousemove 1000 540

run_step 1 "tessaron-probe check names both problems and exits with 1" step_check_finds_the_problems
run_step 2 "started beside both mistakes: standard error, the log and the balloon" step_problems_shown
run_step 2a "the settings window shows the problems in orange under its subtitle" step_settings_strip
run_step 3 "Quit through the tray keeps the unreadable groups.json as groups.json.bak" \
  step_quit_keeps_the_unreadable_groups
cp "$BROKEN/tessaron.log" "$OUT/broken-tessaron.log" 2>/dev/null
cp "$BROKEN/standard-error.txt" "$OUT/broken-standard-error.txt" 2>/dev/null
run_step 4 "groups.json rewritten by hand while running is still the person's after Quit" \
  step_hand_edit_survives_quit
cp "$EDITED/tessaron.log" "$OUT/edited-tessaron.log" 2>/dev/null

finish_steps "Hand-edited files test"
