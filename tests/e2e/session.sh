#!/usr/bin/env bash
# The end of the session under Wine: the real tessaron.exe beside a notepad,
# then `wineboot -e`, which sends every top-level window the system's
# end-of-session messages. The groups must be in groups.json, whole, and the
# log must say that they were saved and the tray's icon removed.
#
#   tests/e2e/session.sh [BUILD_DIR]     (default build/windows-cross)
#
# Runs on a virtual display of its own in a throwaway Wine prefix; the log and
# the files end up in build/e2e-session/. Exit code 0 when every step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/e2e-session"

NOTEPAD="Untitled - Notepad"

# groups_json_whole: groups.json is there, is JSON, and lists notepad's group.
groups_json_whole() {
  SEEN="$DIR/groups.json: $(head -c 300 "$DIR/groups.json" 2>/dev/null | tr '\n' ' ')"
  [[ -f "$DIR/groups.json" ]] &&
    python3 -c 'import json, sys
groups = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if any("notepad.exe" in g["process_names"] for g in groups) else 1)' "$DIR/groups.json"
}
no_temporary_file() {
  SEEN="$(ls "$DIR")"
  ! ls "$DIR"/*.tmp >/dev/null 2>&1
}

step_running() {
  start_tessaron "$DIR"
  wait_while 40 program_running shelf_ready || { fail "the shelf and its hotkeys"; return 1; }
  expect 10 "notepad's group" log_has "Initial groups built" || return 1
  # Nothing was edited and nobody quit: no groups.json yet.
  [[ ! -e "$DIR/groups.json" ]] || { fail "no groups.json before the session ends" "$(ls "$DIR")"; return 1; }
  log_mark
}

step_end_session() {
  need_program || return 1
  wineboot -e >"$OUT/wineboot.txt" 2>&1
  say "wineboot -e exited with $?"
  expect 30 "tessaron.exe ended" program_ended || return 1
  expect 2 "groups.json, whole, with notepad's group" groups_json_whole || return 1
  expect 1 "no temporary file left" no_temporary_file || return 1
  expect 2 "the log's end of the session" log_in_order "Session ending" "Saving groups before the session ends" \
    "Groups saved before the session ends" "Tray icon removed at the end of the session" || return 1
  if log_since_has "Failed to save groups"; then
    fail "no failed save" "$(log_since | grep -F 'Failed to save groups')"
    return 1
  fi
  say "$(log_since | grep -E 'Session ending|Saving groups|Groups saved|Tray icon removed|did not save' | cut -c1-140)"
}

fresh_prefix tessaron-e2e-session
DIR=$WORK/program
program_folder "$DIR"
starter_config "$DIR"
set_config_key "$DIR/config.toml" first_run_complete true
wine notepad >/dev/null 2>&1 &
wait_for 30 window_count_is "$NOTEPAD" 1 || { echo "could not start notepad: $SEEN" >&2; exit 1; }

run_step 1 "the program runs beside a notepad, with no groups.json yet" step_running
run_step 2 "wineboot -e: the program ends, groups.json is written whole, and the log says so" step_end_session
cp "$DIR/tessaron.log" "$DIR/groups.json" "$OUT/" 2>/dev/null

finish_steps "Session test"
