#!/usr/bin/env bash
# clang-tidy over the portable sources (src/, but not the win32/ folders, which
# the native compile commands do not build), with the checks in .clang-tidy.
#
#   tools/tidy.sh BUILD_DIR all        every file
#   tools/tidy.sh BUILD_DIR changed    the files changed since the commit named
#                                      in .ci/tidy-base, where the last run over
#                                      every file was clean (a header brings
#                                      the source of the same name)
#
# BUILD_DIR holds compile_commands.json from a configure without unity builds
# (preset linux-tidy). Exit code 0 when nothing was found.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
scope=${2:-all}
cd "$root"

portable() { grep -E '^src/.*\.cpp$' | grep -v '/win32/' | grep -v '/gallery/win32_main' || true; }

files=()
if [[ $scope == changed ]]; then
  base=$(cat .ci/tidy-base 2>/dev/null || true)
  if [[ -n "$base" ]] && git cat-file -e "$base^{commit}" 2>/dev/null; then
    mapfile -t files < <(
      git diff --name-only "$base" -- src | sed -E 's/\.h$/.cpp/' | sort -u |
        while read -r file; do [[ -f "$file" ]] && echo "$file"; done | portable
    )
    echo "tidy: ${#files[@]} source file(s) changed since ${base:0:12}"
  else
    scope=all
  fi
fi
if [[ $scope == all ]]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' | portable)
  echo "tidy: all ${#files[@]} portable source files"
fi
((${#files[@]} == 0)) && exit 0

# run-clang-tidy takes regular expressions: anchor each path.
patterns=()
for file in "${files[@]}"; do patterns+=("$root/${file//./\\.}\$"); done
run-clang-tidy -p "$build_dir" -quiet -j "$(nproc)" "${patterns[@]}" 2>&1 |
  sed -E 's/\x1b\[[0-9;]*m//g' | grep -v -E '^(Running clang-tidy|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter|clang-tidy-14 |Enabled checks|$)' |
  tee "$build_dir/tidy.log" || true
if grep -qE '(warning|error):' "$build_dir/tidy.log"; then
  echo "tidy: findings above (also in $build_dir/tidy.log)" >&2
  exit 1
fi
echo "tidy: clean"
