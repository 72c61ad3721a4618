#!/usr/bin/env bash
# Assembles the release folder from a Windows build and zips it:
#
#   tools/dist.sh [BUILD_DIR] [OUT_DIR]   (defaults build/windows-cross, build/dist)
#
# OUT_DIR/Tessaron/ holds the two programs, the starter config.toml, the
# pictures and FIRST-STEPS.txt (with Windows line ends); OUT_DIR/Tessaron.zip
# holds that folder.
#
# The programs ship stripped. What was stripped (the symbols, and the runtime's
# own debug information) stays in OUT_DIR/debug/ as tessaron.exe.debug and
# tessaron-probe.exe.debug, and each shipped program names its file, with a
# checksum, in a .gnu_debuglink section. The fault offset of a user's crash
# report is then read with
#   gdb -batch -ex 'info symbol 0x140000000 + OFFSET' build/dist/debug/tessaron.exe.debug
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build/windows-cross}
out_dir=${2:-$root/build/dist}
folder=$out_dir/Tessaron

for program in tessaron.exe tessaron-probe.exe; do
  if [[ ! -f $build_dir/$program ]]; then
    echo "dist: $build_dir/$program is missing; run make windows first" >&2
    exit 1
  fi
done

debug=$out_dir/debug
rm -rf "$folder" "$out_dir/Tessaron.zip" "$debug"
mkdir -p "$folder" "$debug"
for program in tessaron.exe tessaron-probe.exe; do
  x86_64-w64-mingw32-objcopy --only-keep-debug "$build_dir/$program" "$debug/$program.debug"
  x86_64-w64-mingw32-strip --strip-all -o "$folder/$program" "$build_dir/$program"
  x86_64-w64-mingw32-objcopy --add-gnu-debuglink="$debug/$program.debug" "$folder/$program"
done
cp "$root/assets/config.toml" "$root/assets/icon.ico" "$root/assets/icon.png" "$root/assets/tessaron_logo.png" "$folder/"
# Notepad on older Windows shows a file with bare line feeds as one long line.
sed 's/\r*$/\r/' "$root/assets/FIRST-STEPS.txt" >"$folder/FIRST-STEPS.txt"

# -X leaves out Unix owners and extra time stamps, which Windows does not use.
(cd "$out_dir" && zip -q -X -r Tessaron.zip Tessaron)

ls -l "$folder" "$debug" "$out_dir/Tessaron.zip"
