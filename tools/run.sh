#!/usr/bin/env bash
# Runs the Windows build of Tessaron under Wine from a program folder of its
# own (build/run/Tessaron), as a person would run the release folder.
#
# With $DISPLAY set, the shelf appears there. Without one, it runs on a
# virtual 1920 x 1080 display beside a few of Wine's own programs (so the
# shelf has groups to show) and writes a screenshot of the display every few
# seconds to the path it prints, until Ctrl+C.
set -euo pipefail

build_dir=${1:-build/windows-cross}
root=$(cd "$(dirname "$0")/.." && pwd)
# TESSARON_RUN_DIR moves the program folder and the screenshots elsewhere.
run_dir=${TESSARON_RUN_DIR:-$root/build/run}
folder="$run_dir/Tessaron"
export WINEDEBUG=${WINEDEBUG:--all}

# The program folder: the fresh build and its images; the starter config.toml
# only when there is none yet, so the person's own edits survive a rebuild.
mkdir -p "$folder"
cp "$build_dir/tessaron.exe" "$build_dir/tessaron-probe.exe" "$folder/"
cp "$root"/assets/icon.ico "$root"/assets/icon.png "$root"/assets/tessaron_logo.png "$folder/" 2>/dev/null || true
[[ -f "$folder/config.toml" ]] || cp "$root/assets/config.toml" "$folder/config.toml" 2>/dev/null || true

# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

# A first run creates the Wine prefix, quietly and up front, on the display the
# programs will use: a prefix made with no display keeps a desktop that has
# none, and every program started in it stays invisible.
make_prefix() {
  if [[ ! -d "${WINEPREFIX:-$HOME/.wine}" ]]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
}

# xvfb-run sets DISPLAY for the second pass, so the mark is asked first.
if [[ -z "${TESSARON_IN_XVFB:-}" ]]; then
  if [[ -n "${DISPLAY:-}" ]]; then
    make_prefix
    cd "$folder"
    exec wine "$folder/tessaron.exe"
  fi
  export TESSARON_IN_XVFB=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24 -br' "$0" "$@"
fi
make_prefix

shots="$run_dir/screens"
mkdir -p "$shots"
stop() {
  wineserver -k >/dev/null 2>&1 || true
  exit 0
}
trap stop INT TERM

# Something for the shelf to group. Without a window manager a window shown
# later covers the shelf, topmost or not: these come first (up to 30 s), and
# are placed apart so that each card shows its window's picture, not its icon.
(cd "$folder" && wine notepad.exe >/dev/null 2>&1 &)
(cd "$folder" && wine notepad.exe >/dev/null 2>&1 &)
(cd "$folder" && wine regedit.exe >/dev/null 2>&1 &)
(cd "$folder" && wine winemine.exe >/dev/null 2>&1 &)
shown() { (xdotool search --onlyvisible "$@" 2>/dev/null || true) | wc -l; }
programs_shown() {
  SEEN="$(shown --name '^Untitled - Notepad$') notepads, $(shown --name '^Registry Editor$') regedit,"
  SEEN+=" $(shown --classname '^winemine\.exe$') winemine"
  [[ $SEEN == "2 notepads, 1 regedit, 1 winemine" ]]
}
wait_for 30 programs_shown || echo "Not every program came on screen in 30 s: $SEEN" >&2
place_apart
(cd "$folder" && wine "$folder/tessaron.exe" &)

# A first start shows only the welcome card, and no one can click it on a
# virtual display: keep a picture of it, then click "Got it!" as a person would.
if ! grep -qx 'first_run_complete = true' "$folder/config.toml" 2>/dev/null; then
  for _ in $(seq 30); do
    sleep 1
    import -window root "$shots/welcome.png" 2>/dev/null || continue
    if got_it_button_in "$shots/welcome.png"; then
      xdotool mousemove "$BUTTON_X" "$BUTTON_Y" click 1
      echo "The welcome card ($shots/welcome.png) was dismissed with its \"Got it!\" button."
      break
    fi
  done
fi

echo "Tessaron is running on a virtual display ($DISPLAY)."
echo "Screenshots every 5 s: $shots/screen.png (Ctrl+C to stop)"
# Ctrl+C ends Xvfb too; then no picture can be taken and the loop ends.
while sleep 5 && import -window root "$shots/screen.png.tmp.png" 2>/dev/null; do
  mv "$shots/screen.png.tmp.png" "$shots/screen.png"
done
stop
