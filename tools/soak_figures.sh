# shellcheck shell=bash
# The figures of the soak (sourced by tools/soak.sh): finding the process,
# sampling it, holding the samples to the bounds, and the plot.
#
# Under Wine 8, GetGuiResources, GetProcessHandleCount and the private bytes
# of GetProcessMemoryInfo answer 0, so the figures come from the Linux side:
# /proc/PID/status and /proc/PID/fd of the Wine process that runs
# tessaron.exe, and the X server's count of what that process holds.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# How far each figure may rise above its value at the end of the warm-up, at
# any later sample. The program holds the same things whether it runs a
# minute or a day (windows, icons per program, one thumbnail per window), so
# past the warm-up only the number of windows open at the moment moves them:
#   rss_kb, data_kb  32 MiB and 64 MiB: up to 30 windows' thumbnails and
#                    titles are a few MiB; Wine's heap grows in large steps
#                    and gives little back, so VmData moves in bigger jumps.
#   fds              16: the log and the X connections; a leak of one per
#                    opened window passes it within minutes.
#   threads          4: the program has a fixed set of threads; Wine adds a
#                    passing one now and then (for example for a tray call).
#   x_windows        20: the shelf, the snap zones, the tray's and the
#                    settings window's, with room for a menu caught open.
#   x_pixmaps, x_gcs 40 and 20: a surface and a context for each of those.
#   x_pixmap_kb      16 MiB: the backing of a full-height shelf and a menu.
SOAK_BOUNDS=${SOAK_BOUNDS:-"rss_kb=32768 data_kb=65536 fds=16 threads=4 x_windows=20 x_pixmaps=40 x_gcs=20 x_pixmap_kb=16384"}

CSV_HEADER="elapsed_s,rss_kb,data_kb,fds,threads,x_clients,x_windows,x_pixmaps,x_gcs,x_pictures,x_pixmap_kb,open_programs,opened,closed,hotkey_rounds,settings_rounds"

# prefix_pids PATTERN: the Linux processes of this Wine prefix whose command
# line matches the extended regular expression PATTERN. Other people's Wine
# runs on the same machine are told apart by WINEPREFIX in the environment.
prefix_pids() {
  local pids
  pids=$(pgrep -f -- "$1" | sed 's|.*|/proc/&/environ|')
  [[ -n "$pids" ]] || return 0
  # One grep over all of them: on a busy machine each process started costs.
  # shellcheck disable=SC2086
  grep -lzxF "WINEPREFIX=$WINEPREFIX" $pids 2>/dev/null | sed 's|^/proc/\([0-9]*\)/environ$|\1|'
}

# sample_figures PID ELAPSED: one CSV line of the figures, up to x_pixmap_kb.
sample_figures() {
  local pid=$1 elapsed=$2 rss data fds threads x
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  data=$(awk '/^VmData:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
  # clients windows pixmaps gcs pictures pixmap_bytes
  x=$(python3 "$here/x_resources.py" "$pid" 2>/dev/null || echo "0 0 0 0 0 0")
  read -r clients windows pixmaps gcs pictures pixmap_bytes <<<"$x"
  echo "$elapsed,${rss:-0},${data:-0},$fds,${threads:-0},$clients,$windows,$pixmaps,$gcs,$pictures,$((pixmap_bytes / 1024))"
}

# describe_sample LINE: the line, for people.
describe_sample() {
  IFS=, read -r _ rss data fds threads clients windows pixmaps gcs _ pixmap_kb <<<"$1"
  echo "rss=${rss}kB data=${data}kB fds=$fds threads=$threads" \
    "x: clients=$clients windows=$windows pixmaps=$pixmaps gcs=$gcs pixmap=${pixmap_kb}kB"
}

# check_bounds CSV WARMUP_SECONDS: a table of every bounded figure (at the end
# of the warm-up, at the end, the highest after the warm-up, the bound, and
# the growth per hour of a straight line fitted through the samples after the
# warm-up), then a verdict per figure. Fails when any figure passed its bound
# or there were no samples after the warm-up.
check_bounds() {
  awk -F, -v warmup="$2" -v bounds="$SOAK_BOUNDS" '
    NR == 1 { for (i = 1; i <= NF; i++) column[$i] = i; next }
    $1 >= warmup {
      rows++
      for (name in column) value[rows, name] = $column[name]
    }
    END {
      if (rows < 2) { print "FAIL: fewer than two samples after the warm-up"; exit 1 }
      printf "%-12s %12s %12s %12s %10s %14s  %s\n", "figure", "at_warmup", "at_end", "highest", "bound", "growth_per_h", "verdict"
      count = split(bounds, pairs, " ")
      failed = 0
      for (p = 1; p <= count; p++) {
        split(pairs[p], kv, "="); name = kv[1]; bound = kv[2]
        if (!(name in column)) { print "FAIL: no column " name; failed = 1; continue }
        base = value[1, name]; highest = base
        sx = sy = sxx = sxy = 0
        for (r = 1; r <= rows; r++) {
          x = value[r, "elapsed_s"] / 3600; y = value[r, name]
          if (y > highest) highest = y
          sx += x; sy += y; sxx += x * x; sxy += x * y
        }
        slope = (rows * sxx - sx * sx) != 0 ? (rows * sxy - sx * sy) / (rows * sxx - sx * sx) : 0
        verdict = highest - base > bound ? "FAIL" : "ok"
        if (verdict == "FAIL") failed = 1
        printf "%-12s %12d %12d %12d %+10d %+14.1f  %s\n", name, base, value[rows, name], highest, bound, slope, verdict
      }
      exit failed
    }' "$1"
}

# plot_figures CSV PNG TITLE [WARMUP_SECONDS]: the figures over time, in four
# panels, with the end of the warm-up marked.
plot_figures() {
  local warmup_minutes
  warmup_minutes=$(awk -v s="${4:-60}" 'BEGIN { print s / 60 }')
  gnuplot <<EOF
set terminal pngcairo size 1200,1000 font "DejaVu Sans,10"
set output "$2"
set datafile separator ","
set key autotitle columnhead left top
set grid
set xlabel "minutes"
set arrow 1 from $warmup_minutes, graph 0 to $warmup_minutes, graph 1 nohead dashtype 2 linecolor "gray40"
set multiplot layout 4,1 title "$3 (dashed: end of the warm-up)"
set ylabel "MiB"
set yrange [0:*]
plot "$1" using (\$1/60):(\$2/1024) with linespoints title "resident (VmRSS)", \
     "" using (\$1/60):(\$3/1024) with linespoints title "data (VmData)"
set ylabel "count"
plot "$1" using (\$1/60):4 with linespoints title "open descriptors", \
     "" using (\$1/60):5 with linespoints title "threads"
plot "$1" using (\$1/60):7 with linespoints title "X windows", \
     "" using (\$1/60):8 with linespoints title "X pixmaps", \
     "" using (\$1/60):9 with linespoints title "X graphics contexts", \
     "" using (\$1/60):(\$11/1024) with linespoints title "X pixmap MiB"
set y2tics
set y2label "so far"
plot "$1" using (\$1/60):12 with linespoints title "other programs open now", \
     "" using (\$1/60):13 axes x1y2 with lines title "programs opened so far (right)", \
     "" using (\$1/60):16 axes x1y2 with lines title "settings window opened so far (right)"
unset multiplot
EOF
}
