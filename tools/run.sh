#!/usr/bin/env bash
# Runs the Windows build of Tessaron under Wine: on $DISPLAY when one is set,
# otherwise on a virtual 1920 x 1080 display.
set -euo pipefail

exe=${1:-build/windows-cross/tessaron.exe}
export WINEDEBUG=${WINEDEBUG:--all}

# A first run creates the Wine prefix; do it quietly and up front.
if [[ ! -d "${WINEPREFIX:-$HOME/.wine}" ]]; then
  wineboot -i >/dev/null 2>&1 || true
fi

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s '-screen 0 1920x1080x24' wine "$exe"
fi
exec wine "$exe"
