#!/usr/bin/env bash
# Assembles the release folder from a Windows build and zips it:
#
#   tools/dist.sh [BUILD_DIR] [OUT_DIR]   (defaults build/windows-cross, build/dist)
#
# OUT_DIR/Tessaron/ holds the two programs, the starter config.toml, the
# pictures and FIRST-STEPS.txt (with Windows line ends); OUT_DIR/Tessaron.zip
# holds that folder.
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

rm -rf "$folder" "$out_dir/Tessaron.zip"
mkdir -p "$folder"
cp "$build_dir/tessaron.exe" "$build_dir/tessaron-probe.exe" "$folder/"
cp "$root/assets/config.toml" "$root/assets/icon.ico" "$root/assets/icon.png" "$root/assets/tessaron_logo.png" "$folder/"
# Notepad on older Windows shows a file with bare line feeds as one long line.
sed 's/\r*$/\r/' "$root/assets/FIRST-STEPS.txt" >"$folder/FIRST-STEPS.txt"

# -X leaves out Unix owners and extra time stamps, which Windows does not use.
(cd "$out_dir" && zip -q -X -r Tessaron.zip Tessaron)

ls -l "$folder" "$out_dir/Tessaron.zip"
