# shellcheck shell=bash disable=SC2034  # the step variables are read by run.sh
# Helpers for the end-to-end run (sourced by tests/e2e/run.sh): bounded waits,
# window queries through tessaron-probe, the log, screenshots, pointer and keys,
# the tray menu, and the report of each step.
#
# Expects PROBE (tessaron-probe.exe), OUT (folder for screenshots) and LOG (the
# tessaron.log being watched) to be set by the caller.

# What the last condition saw, for the failure report.
SEEN=""
# The step being run and its number, for file names and the report; run.sh
# reads STEP_FAILED after each step.
STEP_NUMBER=0
STEP_TITLE=""
STEP_FAILED=0

say() { printf '    %s\n' "$*"; }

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

# window_x_is TITLE X: the first window titled TITLE is at that x.
window_x_is() {
  local line
  line=$(window_lines "$1" | head -n 1)
  SEEN="'$1': ${line:-no such window}"
  [[ -n "$line" ]] && [[ $(cut -d' ' -f2 <<<"$line") == "$2" ]]
}

# window_x_below TITLE X: the first window titled TITLE starts left of x.
window_x_below() {
  local line
  line=$(window_lines "$1" | head -n 1)
  SEEN="'$1': ${line:-no such window}"
  [[ -n "$line" ]] && (($(cut -d' ' -f2 <<<"$line") < $2))
}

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
# card. The query lists the full ids in order; the measurements that follow it
# name each by its first eight characters.
collapsed_cards() {
  awk '
    /\[query_bounds\]/ {
      collapsed = index($0, "expanded=None") > 0
      if (!collapsed) next
      line = $0; sub(/.*IDs: \["?/, "", line); sub(/"?\].*/, "", line)
      asked = split(line, asked_ids, /", "/)
      pending = 1
      next
    }
    collapsed && /\[bounds\] MEASURED id=/ {
      if (pending) {
        n = asked; delete ids; delete rects
        for (i = 1; i <= n; i++) ids[i] = substr(asked_ids[i], 1, 8)
        pending = 0
      }
      id = $0; sub(/.*id=/, "", id); id = substr(id, 1, 8)
      rect = $0; sub(/.*rect=\(/, "", rect); sub(/\).*/, "", rect); gsub(/[,x]/, " ", rect)
      rects[id] = rect
    }
    END { for (i = 1; i <= n; i++) if (ids[i] in rects) print ids[i], rects[ids[i]] }' "$LOG" 2>/dev/null
}

# --- Pointer and keys --------------------------------------------------------

click_at() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

# drag_from X Y TO_X TO_Y: presses the left button, moves in steps as a hand
# would, and lets go.
drag_from() {
  local x=$1 y=$2 to_x=$3 to_y=$4 i steps=12
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((x + (to_x - x) * i / steps)) $((y + (to_y - y) * i / steps))
    sleep 0.05
  done
  sleep 0.3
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
  click_at $((X + WIDTH / 2)) $((Y + MENU_ITEM_OFFSET[$item]))
}

# --- Pixels ------------------------------------------------------------------

# pixel PNG X Y: "R,G,B" of one pixel.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# distinct_colours PNG WIDTHxHEIGHT+X+Y: how many colours a region holds.
distinct_colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }
