#!/usr/bin/env bash
# Crashes under Wine, made on purpose with TESSARON_CRASH_TEST: an access
# violation in the worker's loop and in the shelf's, std::terminate in the
# worker, one on the tray's thread, and a second fault while the report is
# written. Each leaves crash-YYYYMMDD-HHMMSS.txt beside the log, whose first
# frame tools/symbolize-crash.sh names; the worker's and the shelf's a
# minidump with thread, module and exception streams. The next start, and only
# that one, says where the report is, in the log and a tray balloon; the five
# newest reports are kept; groups.json is never touched.
#
#   tests/e2e/crash.sh [BUILD_DIR]     (default build/windows-cross)
#
# Runs on a virtual display of its own in a throwaway Wine prefix; reports,
# logs and screenshots end up in build/e2e-crash/. Exit code 0 when every
# step passed.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)

# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
begin_wine_run "$0" "$build_dir"
fresh_output "$root/build/e2e-crash"

# The crash comes this long after the thread starts (the test's own delay).
DELAY_MS=1500
WORKER_REPORT="" SHELF_REPORT="" TERMINATE_REPORT="" TRAY_REPORT="" TWICE_REPORT=""

# reports: the program folder's report texts, oldest first.
reports() { (cd "$DIR" && ls crash-*.txt 2>/dev/null); }
report_count_is() {
  SEEN="$(reports | wc -l) reports: $(reports | tr '\n' ' ')"
  [[ $(reports | wc -l) -eq $1 ]]
}

# start_crashing MODE: the program, started with TESSARON_CRASH_TEST=MODE.
start_crashing() {
  REPORTS_BEFORE=$(reports | wc -l)
  export TESSARON_CRASH_TEST=$1:$DELAY_MS
  start_tessaron "$DIR"
  unset TESSARON_CRASH_TEST
  STARTED=$SECONDS
}

# new_report: the report this run wrote, once the log names it (the log's line
# comes after the report is written and closed). Sets REPORT, the file's name.
REPORT=""
new_report() {
  REPORT=$(grep -oE 'Crashed; the report is in crash-[0-9]{8}-[0-9]{6}\.txt' "$LOG" 2>/dev/null | tail -n 1 |
    sed 's/.* //')
  SEEN="no \"Crashed; the report is in\" line in the log (${REPORTS_BEFORE} reports before: $(reports | tr '\n' ' '))"
  [[ -n "$REPORT" && -f "$DIR/$REPORT" ]]
}

# report_has TEXT: the report holds a line with TEXT.
report_has() {
  SEEN="$REPORT: $(head -n 8 "$DIR/$REPORT" | tr '\n' '|')"
  grep -qF -- "$1" "$DIR/$REPORT"
}

# The report, with its frames named from the build's program.
symbolized() { "$root/tools/symbolize-crash.sh" "$DIR/$REPORT" "$build_dir"; }
first_frame_is() {
  local frame
  frame=$(symbolized | grep -m1 -E '^  #0 ')
  SEEN="first frame: ${frame:-none}"
  [[ "$frame" == *"$1"* ]]
}

# dump_holds: the report's minidump parses, with the threads, the modules and
# the exception of the thread the report names.
dump_holds() {
  local dump=$DIR/${REPORT%.txt}.dmp summary thread
  summary=$(python3 "$root/tests/e2e/minidump.py" "$dump" 2>&1)
  SEEN="$(tr '\n' '|' <<<"$summary" | cut -c1-300)"
  thread=$(grep -oE '\(id [0-9]+\)' "$DIR/$REPORT" | tr -dc '0-9')
  grep -q '^signature MDMP$' <<<"$summary" &&
    grep -qE '^threads ([3-9]|[1-9][0-9]+) ' <<<"$summary" &&
    grep -qE '^modules [0-9]+ tessaron\.exe ' <<<"$summary" &&
    grep -qE "^exception 0xc0000005 $thread\$" <<<"$summary"
}

groups_intact() {
  SEEN="groups.json: $(head -c 200 "$DIR/groups.json" 2>/dev/null | tr '\n' ' ')"
  cmp -s "$DIR/groups.json" "$OUT/groups-before.json"
}

# The end of a crashed program: the system's part follows the report (under
# Wine the handler's fail-fast ends the process). Sets EXIT_CODE.
EXIT_CODE=""
crashed_program_ended() {
  expect "$1" "tessaron.exe ended after its report" program_ended || return 1
  wait "$TESSARON_PID" 2>/dev/null
  EXIT_CODE=$?
  say "ended $((SECONDS - STARTED)) s after its start, exit code $EXIT_CODE"
}

# A run the test has seen enough of, ended from outside (a SIGKILL to its
# Wine process; a dump under way is cut short): no report, no crash line.
end_program() {
  kill -KILL "$TESSARON_PID" 2>/dev/null
  wait_for 15 program_ended || { fail "tessaron.exe ended when told to"; return 1; }
  say "ended from outside $((SECONDS - STARTED)) s after its start"
}

# notice_for REPORT: the log's line that the run before crashed, and its balloon.
notice_for() {
  local report=$1 text
  text="Tessaron stopped unexpectedly at ${report:15:2}:${report:17:2}; a report is in $report"
  expect 20 "the log's note: $text" log_has "WARN tessaron: $text" || return 1
  expect 20 "the tray's balloon with the same text" log_has "Tray balloon shown text=$text" || return 1
}
no_notice() {
  if log_has "stopped unexpectedly"; then
    fail "no note of a crash at the start after the one that told of it" "$(grep -F "stopped unexpectedly" "$LOG")"
    return 1
  fi
}

# check_crash THREAD EXCEPTION FIRST_FRAME: the run's report names the thread, the
# exception and, symbolized, the function of the first frame.
check_crash() {
  expect 30 "a crash report, named in the log's last line" new_report || return 1
  say "report $REPORT"
  expect 1 "the report's thread: $1" report_has "Thread:     $1" || return 1
  expect 1 "the report's exception: $2" report_has "Exception:  $2" || return 1
  expect 1 "the version and build stamp" report_has "Version:    Tessaron " || return 1
  expect 1 "the log's last lines" report_has "INFO tessaron: Tessaron starting" || return 1
  expect 1 "the first frame in $3" first_frame_is "$3" || return 1
  say "$(symbolized | grep -E '^(Address|  #[0-2] )' | cut -c1-150)"
  symbolized >"$OUT/${REPORT%.txt}-symbolized.txt"
  expect 1 "groups.json as it was" groups_intact || return 1
}

step_worker() {
  start_crashing worker
  check_crash "tessaron-background, the worker's" "0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0" \
    "tessaron::crash::fault_on_purpose()" || return 1
  WORKER_REPORT=$REPORT
  # The minidump takes Wine's dbghelp some seconds.
  crashed_program_ended 90 || return 1
  expect 1 "a minidump with threads, modules and the worker's exception" dump_holds || return 1
  say "$SEEN"
}

step_next_start() {
  start_tessaron "$DIR"
  STARTED=$SECONDS
  wait_while 40 program_running shelf_ready || { fail "the shelf and its hotkeys"; return 1; }
  notice_for "$WORKER_REPORT" || return 1
  # The balloon points at the icon, which starts out under the shelf.
  expect 30 "the 'Wine System Tray' window at ($TRAY_X, $TRAY_Y)" tray_window_placed || return 1
  expect 10 "the balloon beside the tray icon" balloon_shown || return 1
  say "balloon: $SEEN; screenshot: $(screenshot balloon)"
  end_program
}

step_shelf() {
  start_crashing shelf
  check_crash "the main thread, the shelf's" "0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0" \
    "tessaron::crash::fault_on_purpose()" || return 1
  # The start after the one that told of the worker's crash tells of none.
  no_notice || return 1
  SHELF_REPORT=$REPORT
  crashed_program_ended 90 || return 1
  expect 1 "a minidump with threads, modules and the shelf's exception" dump_holds || return 1
  say "$SEEN"
}

step_terminate() {
  start_crashing terminate
  notice_for "$SHELF_REPORT" || return 1
  # Four old reports, the worker's and the shelf's: the oldest went at this start.
  expect 5 "the oldest report removed at the start" log_has "Removed an old crash report file=crash-20200101-000000.txt" ||
    return 1
  check_crash "tessaron-background, the worker's" \
    "std::terminate: an exception of type St13runtime_error left the thread: thrown on purpose by the crash test" \
    "on_terminate()" || return 1
  expect 1 "the thrower among the frames" grep -qF "tessaron::crash::throw_on_purpose()+" \
    "$OUT/${REPORT%.txt}-symbolized.txt" || return 1
  expect 1 "where the exception was thrown" report_has "Where the thread's last C++ exception was thrown" || return 1
  TERMINATE_REPORT=$REPORT
  end_program
}

step_tray() {
  start_crashing tray
  notice_for "$TERMINATE_REPORT" || return 1
  check_crash "tessaron-tray, the tray's" "0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0" \
    "tessaron::crash::fault_on_purpose()" || return 1
  TRAY_REPORT=$REPORT
  end_program
}

step_twice() {
  start_crashing twice
  notice_for "$TRAY_REPORT" || return 1
  check_crash "tessaron-background, the worker's" "0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0" \
    "tessaron::crash::fault_on_purpose()" || return 1
  TWICE_REPORT=$REPORT
  # The second fault ends the process at once, with the first one's code, before the dump.
  crashed_program_ended 20 || return 1
  ((EXIT_CODE == 5)) || { fail "exit code 5, the access violation's (0xc0000005)" "$EXIT_CODE"; return 1; }
  [[ ! -e "$DIR/${REPORT%.txt}.dmp" ]] || { fail "no dump: the second fault came before it" "$(ls "$DIR")"; return 1; }
}

step_after_twice() {
  start_tessaron "$DIR"
  STARTED=$SECONDS
  wait_while 40 program_running shelf_ready || { fail "the shelf and its hotkeys"; return 1; }
  notice_for "$TWICE_REPORT" || return 1
  expect 1 "the five newest reports kept" report_count_is 5 || return 1
  expect 1 "groups.json as it was" groups_intact || return 1
  end_program
}

fresh_prefix tessaron-e2e-crash
# Wine hands an exception that nothing handles to the debugger the registry
# names (winedbg, with a dialog that waits for a click). With none named the
# process just ends: a crash that reaches the system's own handling never
# holds up the test.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
DIR=$WORK/program
program_folder "$DIR"
starter_config "$DIR"
set_config_key "$DIR/config.toml" first_run_complete true
printf '[\n  {\n    "name": "Editors",\n    "process_names": [\n      "notepad.exe"\n    ]\n  }\n]' >"$DIR/groups.json"
cp "$DIR/groups.json" "$OUT/groups-before.json"
# Four reports from long ago: with the worker's and the shelf's, six.
for stamp in 20200101-000000 20200102-000000 20200103-000000 20200104-000000; do
  printf 'Tessaron crash report\n' >"$DIR/crash-$stamp.txt"
  printf 'MDMP' >"$DIR/crash-$stamp.dmp"
done

run_step 1 "an access violation in the worker: report, first frame, minidump" step_worker
run_step 2 "the next start says where the report is, in the log and a balloon" step_next_start
run_step 3 "an access violation in the shelf's loop, at a start that tells of no crash" step_shelf
run_step 4 "std::terminate in the worker's loop; the oldest report removed" step_terminate
run_step 5 "an access violation on the tray's thread" step_tray
run_step 6 "a second fault inside the handler ends the process without hanging" step_twice
run_step 7 "the start after: its note, five reports kept, groups.json as it was" step_after_twice
cp "$DIR"/crash-*.txt "$DIR/tessaron.log" "$DIR/groups.json" "$OUT/" 2>/dev/null

finish_steps "Crash test"
