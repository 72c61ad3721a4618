#!/usr/bin/env bash
# A newcomer's first `make run`: tools/run.sh with a HOME of its own, so with
# no Wine prefix yet. Within a minute the shelf must show cards for notepad,
# regedit and winemine, with pictures of their windows.
#
#   tests/e2e/first-run.sh [BUILD_DIR]     (default build/windows-cross)
#
# The screenshot and the program's log end up in build/e2e-first-run/. Exit
# code 0 when the cards came.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/windows-cross}" && pwd)
out="$root/build/e2e-first-run"
rm -rf "$out"
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-first-run.XXXXXX")
runner=""
cleanup() {
  if [[ -n "$runner" ]]; then
    # run.sh stops Wine and its display on TERM.
    kill -TERM -- "-$runner" 2>/dev/null
    wait "$runner" 2>/dev/null
  fi
  HOME="$work/home" wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home"
started=$SECONDS
# A session of its own, so that everything it starts ends with it.
HOME="$work/home" TESSARON_RUN_DIR="$work/run" setsid "$root/tools/run.sh" "$build_dir" >"$out/run.txt" 2>&1 &
runner=$!

log="$work/run/Tessaron/tessaron.log"
# The last "[capture]" line: pictures with pixels of at least the four windows.
pictures() {
  local line
  line=$(grep -F "[capture]" "$log" 2>/dev/null | tail -n 1)
  [[ "$line" =~ with_pixels=([0-9]+) ]] && ((BASH_REMATCH[1] >= 4))
}
cards_with_pictures() {
  pictures && [[ -f "$work/run/screens/screen.png" ]] &&
    grep -qE "\[update\] sending [0-9]+ groups, [4-9] windows, [4-9] with thumbnails" "$log" 2>/dev/null
}

ok=0
while ((SECONDS - started < 60)); do
  if cards_with_pictures; then
    ok=1
    break
  fi
  sleep 1
done
# The next screenshot, taken after the pictures reached the shelf.
sleep 6
cp "$work/run/screens/screen.png" "$out/screen.png" 2>/dev/null
cp "$log" "$out/tessaron.log" 2>/dev/null
# The groups, as the probe lists them on the run's display.
display=$(sed -n 's/^Tessaron is running on a virtual display (\(:[0-9]*\)).*/\1/p' "$out/run.txt")
groups=$(HOME="$work/home" DISPLAY=$display WINEDEBUG=-all wine "$work/run/Tessaron/tessaron-probe.exe" groups 2>/dev/null |
  tr -d '\r' | grep -v $'^\t' | cut -f1)
printf '%s\n' "$groups" >"$out/groups.txt"
for program in notepad.exe regedit.exe winemine.exe; do
  grep -qix "$program" <<<"$groups" || {
    echo "no group for $program (groups: $(tr '\n' ' ' <<<"$groups"))" >&2
    ok=0
  }
done
took=$((SECONDS - started))
if ((ok)); then
  echo "First run passed: cards with pictures after $took s (screenshot $out/screen.png)."
  exit 0
fi
echo "First run FAILED: no cards with pictures of the four windows within 60 s (see $out)." >&2
tail -n 20 "$log" >&2 2>/dev/null
exit 1
