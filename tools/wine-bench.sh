#!/usr/bin/env bash
# Runs the Windows build's capture benchmark under Wine, in a throwaway Wine
# prefix, on a virtual X display of 1920 x 1080.
#
#   tools/wine-bench.sh [BUILD_DIR] [ROUNDS]     (default build/windows-cross, 50)
set -euo pipefail

build_dir=${1:-build/windows-cross}
rounds=${2:-50}
program=$(cd "$build_dir/bench" && pwd)/capture_bench.exe

if [[ -z "${TESSARON_IN_XVFB:-}" ]]; then
  export TESSARON_IN_XVFB=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi

export WINEDEBUG=-all
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-wine.XXXXXX")
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

wineboot -i >/dev/null 2>&1
wineserver -w
wine "$program" "$rounds"
