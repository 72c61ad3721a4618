#!/usr/bin/env bash
# The end of the session under Wine: the real tessaron.exe beside a notepad,
# then `wineboot -e`, which sends every top-level window the system's
# end-of-session messages. The groups must be in groups.json, whole, and the
# log must say that they were saved and the tray's icon removed. First, in the
# same prefix, `tessaron-probe selftest` as a person on Windows runs it: every
# check prints its line, with the verdicts Wine is known to give.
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

# What Wine gives: no compositor (so no live picture either way), a shell that
# accepts the bar but never moves the work area, and the rest as on Windows.
SELFTEST_VERDICTS=(
  "compositor	FAIL"
  "live picture	UNKNOWN"
  "minimised picture	UNKNOWN"
  "hotkey and foreground	PASS"
  "maximised kept	PASS"
  "edge reserved	FAIL"
  "monitors	PASS"
  "keyboard layout	PASS"
)

step_selftest() {
  local report=$OUT/selftest.txt started=$SECONDS code
  cp "$PROBE" "$DIR/"
  (cd "$DIR" && wine "$DIR/tessaron-probe.exe" selftest 2>"$OUT/selftest-errors.txt" | tr -d '\r' >"$report")
  code=$?
  say "took $((SECONDS - started)) s, exit code $code"
  sed 's/^/      /' "$report"
  local names
  names=$(sed -n '/^$/q;p' "$report" | cut -f1 | paste -sd,)
  [[ "$names" == "compositor,live picture,minimised picture,hotkey and foreground,maximised kept,edge reserved,monitors,keyboard layout" ]] ||
    { fail "one line per check, in order" "$names"; return 1; }
  local verdict
  for verdict in "${SELFTEST_VERDICTS[@]}"; do
    grep -q "^$verdict	." "$report" || { fail "Wine's known verdict: $verdict" "$(grep "^${verdict%%	*}" "$report")"; return 1; }
  done
  grep -qx "Paste this into a bug report:" "$report" && grep -q "^  Windows [0-9]" "$report" &&
    grep -qx "  Monitor 0: 1920x1080 at 100 %, primary" "$report" && grep -q "^  Elevated: " "$report" ||
    { fail "the block for a bug report" "$(sed -n '/^Paste/,$p' "$report")"; return 1; }
  # A check failed (Wine's compositor and work area): exit code 1.
  ((code == 1)) || { fail "exit code 1 when a check fails" "$code"; return 1; }
  # It leaves nothing behind: no window of its own, and the probe has ended.
  ! probe windows | grep -q "Tessaron self-test" || { fail "the self-test's windows closed" "$(probe windows)"; return 1; }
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

run_step 1 "tessaron-probe selftest prints every check, with Wine's known verdicts, and a block for a bug report" step_selftest
run_step 2 "the program runs beside a notepad, with no groups.json yet" step_running
run_step 3 "wineboot -e: the program ends, groups.json is written whole, and the log says so" step_end_session
cp "$DIR/tessaron.log" "$DIR/groups.json" "$OUT/" 2>/dev/null

finish_steps "Session test"
