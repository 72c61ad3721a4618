# shellcheck shell=bash disable=SC2034  # the step variables are read by the scripts
# Helpers for the runs of the real program under Wine (sourced by
# tests/e2e/run.sh, tests/e2e/files.sh, tools/soak.sh and tools/run.sh): the set-up they
# share (a display and a Wine prefix of their own, program folders, the start
# and end of tessaron.exe), bounded waits, window queries through
# tessaron-probe, the log, screenshots, pointer and keys, the tray menu, and
# the steps and their report.
#
# begin_wine_run sets EXE and PROBE, fresh_output (or the caller) OUT, the
# folder for screenshots; start_tessaron sets LOG, the tessaron.log being watched.

ASSETS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)
LOG=/dev/null
SHELF="Tessaron Shelf"
SETTINGS="Tessaron Settings"

# What the last condition saw, for the failure report.
SEEN=""
# The step being run and its number, for file names and the report; run_step
# reads STEP_FAILED after each step.
STEP_NUMBER=0
STEP_TITLE=""
STEP_FAILED=0

say() { printf '    %s\n' "$*"; }

# --- Set-up ------------------------------------------------------------------

# begin_wine_run SCRIPT BUILD_DIR: runs SCRIPT again on a virtual 1920 x 1080
# display of its own (and does not come back); in that run, sets EXE and PROBE
# to the programs of the Windows build in BUILD_DIR, or ends the script with
# exit code 2 when one is missing.
begin_wine_run() {
  if [[ -z "${TESSARON_IN_XVFB:-}" ]]; then
    export TESSARON_IN_XVFB=1
    # -br: a black root window, repainted where a window went, so screenshots
    # show no leftovers of closed windows.
    exec xvfb-run -a -s '-screen 0 1920x1080x24 -br' "$1" "$2"
  fi
  EXE=$2/tessaron.exe
  PROBE=$2/tessaron-probe.exe
  local file
  for file in "$EXE" "$PROBE"; do
    [[ -f "$file" ]] || { echo "missing $file: build the Windows programs first (make windows)" >&2; exit 2; }
  done
}

# fresh_output DIR: OUT, the folder for screenshots and logs, emptied.
fresh_output() {
  OUT=$1
  rm -rf "$OUT"
  mkdir -p "$OUT"
}

# fresh_prefix NAME: WORK, a new folder NAME.XXXXXX under TMPDIR, holding a
# new Wine prefix that is ready when this returns. Every Wine process of the
# prefix is ended and the folder removed when the script ends.
fresh_prefix() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  export WINEDEBUG=-all
  export WINEPREFIX=$WORK/prefix
  trap remove_prefix EXIT
  wineboot -i >/dev/null 2>&1
  wineserver -w
}
remove_prefix() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WORK"
}

# program_folder DIR: a new folder holding tessaron.exe and the pictures the
# release folder has beside it, but no config.toml.
program_folder() {
  local dir=$1 file
  mkdir -p "$dir"
  cp "$EXE" "$dir/"
  for file in icon.ico icon.png tessaron_logo.png; do
    if [[ -f "$ASSETS/$file" ]]; then cp "$ASSETS/$file" "$dir/"; fi
  done
}

# starter_config DIR: the release folder's starter config.toml (its welcome
# card still to be shown), or, where there is none, a short one without the card.
starter_config() {
  if [[ -f "$ASSETS/config.toml" ]]; then
    cp "$ASSETS/config.toml" "$1/config.toml"
  else
    printf 'shelf_width = 200\ndock_position = "left"\nauto_hide = false\nfirst_run_complete = true\n' >"$1/config.toml"
  fi
}

# set_config_key FILE KEY VALUE: replaces the key's line, or adds it at the top
# (before any table).
set_config_key() {
  local file=$1 key=$2 value=$3
  if grep -q "^$key *=" "$file"; then
    sed -i "s|^$key *=.*|$key = $value|" "$file"
  else
    sed -i "1i $key = $value" "$file"
  fi
}

# --- The program -------------------------------------------------------------

TESSARON_PID=""
# start_tessaron DIR [OUTPUT]: starts DIR/tessaron.exe from its folder, as a
# double-click would; what it prints is added to OUTPUT (default
# OUT/tessaron-output.txt). LOG becomes its tessaron.log.
start_tessaron() {
  local dir=$1 output=${2:-$OUT/tessaron-output.txt}
  LOG=$dir/tessaron.log
  (cd "$dir" && exec wine "$dir/tessaron.exe" >>"$output" 2>&1) &
  TESSARON_PID=$!
}

program_running() {
  SEEN="tessaron.exe (pid $TESSARON_PID) has ended"
  kill -0 "$TESSARON_PID" 2>/dev/null
}
program_ended() {
  SEEN="tessaron.exe (pid $TESSARON_PID) still runs"
  ! kill -0 "$TESSARON_PID" 2>/dev/null
}

# Fails the step at once when the program is not running.
need_program() { program_running || fail "tessaron.exe running"; }

# shelf_ready: the shelf window is there and the hotkeys are registered, the
# last thing the worker's start does. Wait for it with wait_while and
# program_running, so that a program that ended is seen at once.
shelf_ready() { window_count_is "$SHELF" 1 && log_has "Hotkeys registered"; }

quit_through_tray() {
  tray_menu "Quit Tessaron" || return 1
  expect 15 "tessaron.exe ended" program_ended
}

# --- Steps -------------------------------------------------------------------

declare -a RESULTS=()

# run_step NUMBER TITLE FUNCTION: runs one step and records its result.
run_step() {
  STEP_NUMBER=$1 STEP_TITLE=$2 STEP_FAILED=0
  local started=$SECONDS code
  printf '=== Step %s: %s\n' "$1" "$2"
  "$3"
  code=$?
  ((code != 0)) && STEP_FAILED=1
  local took=$((SECONDS - started))
  if ((STEP_FAILED)); then
    RESULTS+=("FAIL  step $1: $2 (${took} s)")
  else
    printf '  ok (%s s)\n' "$took"
    RESULTS+=("ok    step $1: $2 (${took} s)")
  fi
}

# finish_steps NAME: prints the steps' results; exits with 1 when one failed.
finish_steps() {
  echo "=== Summary (screenshots and logs in $OUT)"
  printf '  %s\n' "${RESULTS[@]}"
  printf '  total %s s\n' "$SECONDS"
  if printf '%s\n' "${RESULTS[@]}" | grep -q '^FAIL'; then
    echo "$1 FAILED." >&2
    exit 1
  fi
  echo "$1 passed."
}

# --- Waits -------------------------------------------------------------------

# wait_for TIMEOUT_SECONDS COMMAND [ARGUMENTS...]
# Runs COMMAND until it succeeds or TIMEOUT_SECONDS have passed; never waits
# longer, never gives up sooner. The command leaves what it saw in SEEN.
wait_for() {
  local timeout=$1
  shift
  local deadline=$((SECONDS + timeout))
  while true; do
    if "$@"; then return 0; fi
    ((SECONDS >= deadline)) && return 1
    sleep 0.25
  done
}

# wait_while TIMEOUT GUARD COMMAND [ARGUMENTS...]: wait_for, but gives up as
# soon as GUARD fails (for example when the program has ended).
wait_while() {
  local timeout=$1 guard=$2
  shift 2
  local deadline=$((SECONDS + timeout))
  while true; do
    if "$@"; then return 0; fi
    local seen=$SEEN
    if ! "$guard"; then
      SEEN="$seen; $SEEN"
      return 1
    fi
    SEEN=$seen
    ((SECONDS >= deadline)) && return 1
    sleep 0.25
  done
}

# fail EXPECTED [SEEN]: reports the current step as failed, with the tail of
# the log and a screenshot of the moment.
fail() {
  local expected=$1 seen=${2:-$SEEN}
  STEP_FAILED=1
  printf '  FAIL step %s: %s\n' "$STEP_NUMBER" "$STEP_TITLE"
  printf '    expected: %s\n' "$expected"
  printf '    seen:     %s\n' "${seen:-(nothing)}"
  if [[ -f "$LOG" ]]; then
    printf '    last lines of %s:\n' "$LOG"
    tail -n 15 "$LOG" | sed 's/^/      | /'
  fi
  screenshot failed >/dev/null
  return 1
}

# expect TIMEOUT "what is expected" COMMAND [ARGUMENTS...]: wait_for, or fail.
expect() {
  local timeout=$1 expected=$2
  shift 2
  wait_for "$timeout" "$@" || fail "$expected"
}

# --- Screenshots -------------------------------------------------------------

# screenshot NAME: saves the whole display as OUT/NN-NAME.png and prints the path.
screenshot() {
  local path number=$STEP_NUMBER
  # 1 becomes 01, 1a becomes 01a, so the files sort in step order.
  [[ $number =~ ^[0-9]($|[a-z]) ]] && number=0$number
  path="$OUT/$number-$1.png"
  import -window root "$path" 2>/dev/null && echo "$path"
}

# got_it_button_in SHOT: sets BUTTON_X and BUTTON_Y to the middle of the
# welcome card's "Got it!" button in the screenshot SHOT: the only patch of
# its blue in the shelf's area below the top 60 rows, where Wine's tray window
# (its icon is blue too) may lie over the shelf.
got_it_button_in() {
  local box
  box=$(convert "$1" -crop 200x1020+0+60 +repage -fuzz 8% -fill black +opaque '#5C8AFF' -format '%@' info: 2>/dev/null)
  SEEN="no patch of the button's blue in the shelf's area (trim box '$box')"
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  ((w >= 20 && w < 200 && h >= 10 && h < 60)) || return 1
  BUTTON_X=$((x + w / 2)) BUTTON_Y=$((60 + y + h / 2))
}

# --- Windows, through tessaron-probe -----------------------------------------

# probe ARGUMENTS...: runs tessaron-probe in this Wine prefix (its output has
# Windows line ends).
probe() { wine "$PROBE" "$@" 2>/dev/null | tr -d '\r'; }

# window_lines TITLE: `tessaron-probe window TITLE`, one line per window:
#   HANDLE X Y WIDTH HEIGHT topmost=0|1 tool=0|1 caption=0|1 visible=0|1 iconic=0|1
window_lines() { probe window "$1"; }

# window_count_is TITLE N [FILTER]: exactly N windows titled TITLE (whose line
# contains FILTER, when given).
window_count_is() {
  local lines count
  lines=$(window_lines "$1")
  count=$(grep -c -- "${3:-}" <<<"$lines")
  [[ -z "$lines" ]] && count=0
  SEEN="$count window(s) titled '$1'${3:+ with '$3'}${lines:+: $(tr '\n' ';' <<<"$lines")}"
  ((count == $2))
}

# window_rect_is TITLE "X Y WIDTH HEIGHT": the first window titled TITLE has that rectangle.
window_rect_is() {
  local line
  line=$(window_lines "$1" | head -n 1)
  SEEN="'$1': ${line:-no such window}"
  [[ -n "$line" ]] && [[ $(cut -d' ' -f2-5 <<<"$line") == "$2" ]]
}

# window_edge x|y TITLE: EDGE, the left or top edge of the first window titled
# TITLE (fails when there is no such window).
EDGE=""
window_edge() {
  local line field=2
  [[ $1 == y ]] && field=3
  line=$(window_lines "$2" | head -n 1)
  SEEN="'$2': ${line:-no such window}"
  [[ -n "$line" ]] || return 1
  EDGE=$(cut -d' ' -f"$field" <<<"$line")
}

# window_x_is TITLE X, window_y_is TITLE Y: the first window titled TITLE is at that x or y.
# window_x_below TITLE X, window_y_below TITLE Y: it starts left of x or above y.
window_x_is() { window_edge x "$1" && [[ "$EDGE" == "$2" ]]; }
window_y_is() { window_edge y "$1" && [[ "$EDGE" == "$2" ]]; }
window_x_below() { window_edge x "$1" && ((EDGE < $2)); }
window_y_below() { window_edge y "$1" && ((EDGE < $2)); }

# window_absent TITLE
window_absent() { window_count_is "$1" 0; }

# every_window_has TITLE ATTRIBUTE...: at least one window titled TITLE, and
# every one of them shows each ATTRIBUTE (for example iconic=1).
every_window_has() {
  local title=$1 lines attribute
  shift
  lines=$(window_lines "$title")
  SEEN="'$title': ${lines:+$(tr '\n' ';' <<<"$lines")}"
  [[ -n "$lines" ]] || return 1
  for attribute in "$@"; do
    grep -qv -- " $attribute" <<<"$lines" && return 1
  done
  return 0
}

# --- The log -----------------------------------------------------------------

LOG_MARK=0

# log_mark: later log_since_* calls look only at lines written after this.
log_mark() { LOG_MARK=$(wc -l <"$LOG" 2>/dev/null || echo 0); }

log_since() { tail -n +$((LOG_MARK + 1)) "$LOG" 2>/dev/null; }

# log_since_has TEXT: a line written since the mark holds TEXT.
log_since_has() {
  SEEN="no line with '$1' among $(log_since | wc -l) new log lines"
  log_since | grep -qF -- "$1"
}

# log_has TEXT
log_has() {
  SEEN="no line with '$1' in $(wc -l <"$LOG" 2>/dev/null || echo 0) log lines"
  grep -qF -- "$1" "$LOG" 2>/dev/null
}

# log_in_order TEXT...: lines holding each TEXT, each after the one before.
log_in_order() {
  local from=0 text found
  for text in "$@"; do
    found=$(tail -n +$((from + 1)) "$LOG" 2>/dev/null | grep -nF -m1 -- "$text" | cut -d: -f1)
    if [[ -z "$found" ]]; then
      SEEN="no line with '$text' after line $from"
      return 1
    fi
    from=$((from + found))
  done
  return 0
}

# collapsed_cards: for the last logged bounds query of a collapsed shelf, one
# line per card in shelf order: "ID8 X Y WIDTH HEIGHT", the measured slot of the
# card. The query lists the full ids in order; each card's latest measurement
# names it by its first eight characters (an unchanged slot is not logged again).
collapsed_cards() {
  awk '
    /\[query_bounds\]/ {
      collapsed = index($0, "expanded=None") > 0
      if (!collapsed) next
      line = $0; sub(/.*IDs: \["?/, "", line); sub(/"?\].*/, "", line)
      n = split(line, asked_ids, /", "/)
      delete ids
      for (i = 1; i <= n; i++) ids[i] = substr(asked_ids[i], 1, 8)
      next
    }
    collapsed && /\[bounds\] MEASURED id=/ {
      id = $0; sub(/.*id=/, "", id); id = substr(id, 1, 8)
      rect = $0; sub(/.*rect=\(/, "", rect); sub(/\).*/, "", rect); gsub(/[,x]/, " ", rect)
      rects[id] = rect
    }
    END { for (i = 1; i <= n; i++) if (ids[i] in rects) print ids[i], rects[ids[i]] }' "$LOG" 2>/dev/null
}

# The cards as the log last measured them, in shelf order: CARDS[i] is "ID X Y W H" of its slot.
read_cards() {
  mapfile -t CARDS < <(collapsed_cards)
  SEEN="${#CARDS[@]} cards measured: ${CARDS[*]}"
}
cards_are() { read_cards && ((${#CARDS[@]} == $1)); }
cards_at_least() { read_cards && ((${#CARDS[@]} >= $1)); }
# card_field I FIELD: 1 id, 2 x, 3 y, 4 width, 5 height of card I's slot.
card_field() { cut -d' ' -f"$2" <<<"${CARDS[$1]}"; }

# index_of LABEL: the card's place among GROUP_LABELS (the shelf's order, as the probe files windows).
index_of() {
  local i
  for i in "${!GROUP_LABELS[@]}"; do [[ "${GROUP_LABELS[$i]}" == "$1" ]] && { echo "$i"; return 0; }; done
  return 1
}

# --- Pointer and keys --------------------------------------------------------

click_at() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

# drag_from X Y TO_X TO_Y [SHOT]: presses the left button, moves in steps as a
# hand would, and lets go; with SHOT, takes that screenshot (and says where)
# just before letting go.
drag_from() {
  local x=$1 y=$2 to_x=$3 to_y=$4 shot=${5:-} i steps=12
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((x + (to_x - x) * i / steps)) $((y + (to_y - y) * i / steps))
    sleep 0.05
  done
  sleep 0.3
  [[ -z "$shot" ]] || say "$shot: $(screenshot "$shot")"
  xdotool mouseup 1
}

# --- The tray ----------------------------------------------------------------
# Without a desktop's notification area Wine's explorer shows tray icons in a
# "Wine System Tray" window of its own, placed over the top left corner, where
# the shelf covers it. It is moved to a free spot first.

TRAY_X=1500
TRAY_Y=900

tray_window_placed() {
  local window
  window=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n 1)
  if [[ -z "$window" ]]; then
    SEEN="no visible 'Wine System Tray' window"
    return 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [[ "$X $Y" != "$TRAY_X $TRAY_Y" ]]; then
    xdotool windowmove "$window" "$TRAY_X" "$TRAY_Y"
    SEEN="'Wine System Tray' at ($X, $Y), moving it"
    return 1
  fi
  SEEN="'Wine System Tray' at ($X, $Y)"
}

# Wine's explorer shows a balloon as an untitled window of its own, wide and
# low, pointing at the icon, for about ten seconds.
BALLOON_WINDOW=""
balloon_shown() {
  local window
  SEEN="no untitled window of explorer.exe of a balloon's shape"
  for window in $(xdotool search --onlyvisible --classname '^explorer.exe$' 2>/dev/null); do
    [[ -z "$(xdotool getwindowname "$window" 2>/dev/null)" ]] || continue
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if ((WIDTH > 300 && HEIGHT > 30 && HEIGHT < 200)); then
      BALLOON_WINDOW=$window
      SEEN="a balloon at ($X, $Y), ${WIDTH}x${HEIGHT}"
      return 0
    fi
  done
  return 1
}

# The tray menu: a visible window of tessaron.exe without a title and of a
# menu's size (the snap zones are untitled too, but 40 pixels thin and long).
MENU_WINDOW=""
menu_shown() {
  local window
  MENU_WINDOW=""
  SEEN="no untitled window of tessaron.exe of a menu's size (its tray menu)"
  for window in $(xdotool search --onlyvisible --classname '^tessaron.exe$' 2>/dev/null); do
    [[ -z "$(xdotool getwindowname "$window" 2>/dev/null)" ]] || continue
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if ((WIDTH > 60 && WIDTH < 400 && HEIGHT > 50 && HEIGHT < 300)); then
      MENU_WINDOW=$window
      return 0
    fi
  done
  return 1
}

# Offsets of the items from the menu's top edge, measured on screenshots of
# Wine's menus: two separators make it 75 pixels tall.
declare -A MENU_ITEM_OFFSET=([Toggle Shelf]=11 [Open Config]=37 [Quit Tessaron]=63)

# tray_menu ITEM: right-clicks the tray icon and chooses ITEM from its menu.
tray_menu() {
  local item=$1
  wait_for 10 tray_window_placed || { fail "the 'Wine System Tray' window at ($TRAY_X, $TRAY_Y)"; return 1; }
  # The icon sits at the window's client origin; 16 x 16 pixels.
  click_at $((TRAY_X + 10)) $((TRAY_Y + 10)) 3
  if ! wait_for 10 menu_shown; then
    fail "the tray menu after a right-click on the icon at ($((TRAY_X + 10)), $((TRAY_Y + 10)))"
    return 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$MENU_WINDOW")"
  say "tray menu at ($X, $Y) ${WIDTH}x${HEIGHT}; choosing \"$item\""
  screenshot "tray-menu" >/dev/null
  # The offsets are those of the 75-pixel menu at 96 DPI; a scaled display scales the menu.
  click_at $((X + WIDTH / 2)) $((Y + MENU_ITEM_OFFSET[$item] * HEIGHT / 75))
}

# --- Pixels ------------------------------------------------------------------

# pixel PNG X Y: "R,G,B" of one pixel.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# distinct_colours PNG WIDTHxHEIGHT+X+Y: how many colours a region holds.
distinct_colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }

# teal_pixels PNG WIDTHxHEIGHT+X+Y: how many of a region's pixels are teal,
# however light (green and blue alike, well above red): the colour of the
# folders in regedit's tree view, which survives being scaled down.
teal_pixels() {
  convert "$1" -crop "$2" +repage -alpha off -fx '(g-r>0.1 && b-r>0.1 && abs(g-b)<0.1) ? 1 : 0' \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# colour_share PNG WIDTHxHEIGHT+X+Y COLOUR FUZZ: the percentage (0 to 100) of a
# region's pixels within FUZZ (say 8%) of COLOUR.
colour_share() {
  convert "$1" -crop "$2" +repage -alpha off -fuzz "$4" -transparent "$3" -alpha extract -negate \
    -format '%[fx:int(100*mean+0.5)]' info:
}

# place_apart: the notepads in one column, regedit beside them and
# winemine below it, clear of a left shelf's strip and of each other, so
# that no window lies over another and each card's picture can be copied from
# the screen. Wine follows the X windows' new places.
place_apart() {
  local ids id i=0
  mapfile -t ids < <(xdotool search --onlyvisible --name '^Untitled - Notepad$')
  for id in "${ids[@]}"; do
    xdotool windowsize "$id" 560 420 windowmove "$id" 260 $((60 + 500 * i))
    i=$((i + 1))
  done
  id=$(xdotool search --onlyvisible --name '^Registry Editor$' | head -n 1)
  if [[ -n "$id" ]]; then xdotool windowsize "$id" 820 640 windowmove "$id" 900 60; fi
  id=$(xdotool search --onlyvisible --classname '^winemine\.exe$' | head -n 1)
  if [[ -n "$id" ]]; then xdotool windowmove "$id" 1000 760; fi
  return 0
}

# pictures_taken N: the last capture line holds at least N pictures with pixels.
pictures_taken() {
  local line
  line=$(grep -F "[capture]" "$LOG" 2>/dev/null | tail -n 1)
  SEEN=${line:-no capture line}
  [[ "$line" =~ with_pixels=([0-9]+) ]] && ((BASH_REMATCH[1] >= $1))
}

# Two notepads and a regedit, started one by one so their windows come in a
# known order, then GROUP_LABELS: the groups the shelf will show, in its order
# (the probe files windows as the program does). Exits when one cannot start.
start_notepads_and_regedit() {
  local program notepads=0
  for program in notepad notepad regedit; do
    wine "$program" >/dev/null 2>&1 &
    if [[ $program == notepad ]]; then
      notepads=$((notepads + 1))
      wait_for 30 window_count_is "$NOTEPAD" "$notepads"
    else
      wait_for 30 window_count_is "$REGEDIT" 1
    fi || { echo "could not start $program: $SEEN" >&2; exit 1; }
  done
  mapfile -t GROUP_LABELS < <(probe groups | grep -v $'^\t' | cut -f1)
}
