#!/usr/bin/env bash
# Names the functions of a crash report: each frame of the program's own,
# MODULE+0xOFFSET, gets the function it lies in and the offset into it, from
# the release's debug files or a build folder.
#
#   tools/symbolize-crash.sh REPORT [DEBUG_DIR]     (DEBUG_DIR: build/dist/debug)
#
# DEBUG_DIR holds tessaron.exe.debug (`make dist` keeps it in build/dist/debug/,
# beside the zip it belongs to) or the program itself as a build made it, with
# its symbols (build/windows-cross). The release build has no line
# information: a frame is named by its function and the offset into it. The
# frames below the first are return addresses: each is looked up one byte
# back, inside the call that left it. Frames of other modules (the system's)
# are printed as they are.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
report=${1:?usage: tools/symbolize-crash.sh REPORT [DEBUG_DIR]}
debug_dir=${2:-$root/build/dist/debug}
[[ -f $report ]] || { echo "symbolize-crash: no report at $report" >&2; exit 1; }
[[ -d $debug_dir ]] || { echo "symbolize-crash: no folder $debug_dir (make dist, or name a build folder)" >&2; exit 1; }

tables=$(mktemp -d)
trap 'rm -rf "$tables"' EXIT

# One table per module of the report that has a file here: its image base on
# the first line, then "ADDRESS TYPE NAME" for each function.
found=0
while read -r module; do
  for file in "$debug_dir/$module.debug" "$debug_dir/$module"; do
    [[ -f $file ]] || continue
    {
      x86_64-w64-mingw32-objdump -p "$file" | awk '$1 == "ImageBase" { print $2 }'
      x86_64-w64-mingw32-nm -C --defined-only "$file" | awk '$2 == "t" || $2 == "T"'
    } >"$tables/$module"
    found=$((found + 1))
    break
  done
done < <(grep -oE '[A-Za-z0-9_.-]+\+0x[0-9a-f]+' "$report" | sed 's/+0x[0-9a-f]*$//' | sort -u)
((found > 0)) || echo "symbolize-crash: none of the report's modules has a file in $debug_dir" >&2

python3 - "$report" "$tables" <<'PYTHON'
import bisect
import os
import re
import sys

report, folder = sys.argv[1], sys.argv[2]
tables = {}
for module in os.listdir(folder):
    lines = open(os.path.join(folder, module), encoding="utf-8", errors="replace").read().splitlines()
    if not lines:
        continue
    functions = []
    for line in lines[1:]:
        address, _, name = line.split(" ", 2)
        functions.append((int(address, 16), name))
    functions.sort(key=lambda function: function[0])
    tables[module] = (int(lines[0], 16), [a for a, _ in functions], [n for _, n in functions])

# "  #3   tessaron.exe+0x43909" and "Address:    tessaron.exe+0x1ddb2"
frame = re.compile(r"^(?:\s*#(\d+)\s+|Address:\s+)(\S+)\+0x([0-9a-f]+)\s*$")
for line in open(report, encoding="utf-8", errors="replace"):
    line = line.rstrip("\r\n")
    match = frame.match(line)
    if match and match.group(2) in tables:
        base, addresses, names = tables[match.group(2)]
        address = base + int(match.group(3), 16)
        returned = match.group(1) is not None and int(match.group(1)) > 0
        index = bisect.bisect_right(addresses, address - 1 if returned else address) - 1
        if index >= 0:
            line = f"{line}  {names[index]}+{address - addresses[index]:#x}"
    print(line)
PYTHON
