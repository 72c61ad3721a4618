#!/usr/bin/env bash
# Runs the Windows build's Win32 tests under Wine, in a throwaway Wine prefix,
# on a virtual X display of 1920 x 1080.
#
#   tools/wine-tests.sh [BUILD_DIR]     (default build/windows-cross)
#
# Each test program listed in BUILD_DIR/wine-tests/list.txt runs in turn; the
# run fails if any of them fails. Extra arguments for every test program can be
# passed in GTEST_ARGS (for example GTEST_ARGS=--gtest_filter=Win32Os.*), and
# WINE_TESTS names the programs to run (for example WINE_TESTS="wine_ui_tests.exe").
set -euo pipefail

build_dir=${1:-build/windows-cross}
tests_dir=$(cd "$build_dir/wine-tests" && pwd)

if [[ -z "${TESSARON_IN_XVFB:-}" ]]; then
  export TESSARON_IN_XVFB=1
  exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi

export WINEDEBUG=-all
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/tessaron-wine.XXXXXX)
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

wineboot -i >/dev/null 2>&1
wineserver -w
# A test program that crashes on purpose (the crash handler's) must not wait
# for Wine's debugger and its dialog: with no debugger named, Wine ends the
# process as Windows Error Reporting would.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' /f >/dev/null 2>&1

failed=()
while read -r exe; do
  [[ -z "$exe" ]] && continue
  [[ -n "${WINE_TESTS:-}" && " $WINE_TESTS " != *" $exe "* ]] && continue
  echo "=== $exe (Wine)"
  # Each program starts in its own folder so files it writes beside itself stay apart.
  if ! (cd "$tests_dir" && timeout 600 wine "$tests_dir/$exe" ${GTEST_ARGS:-}); then
    failed+=("$exe")
  fi
  # End any helper processes (notepad and friends) a test left behind.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w || true
done < "$tests_dir/list.txt"

if ((${#failed[@]})); then
  echo "Wine test programs failed: ${failed[*]}" >&2
  exit 1
fi
echo "All Wine test programs passed."
