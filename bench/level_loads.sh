#!/usr/bin/env bash
# Level loads over the whole level table: each level entered from the main menu, as the level
# select enters it, in a process of its own (its first load: nothing of the level is loaded yet),
# headless, its loading paced one step a frame as the game paces it (frame_bench --load). A load
# is the CPU of the whole process from the change of state to the end of the frame that finished
# the loading, the wall time beside it. Each level is loaded ROUNDS times, one process each, and
# the median kept.
#
#   bench/level_loads.sh [BENCH_DIR] [ROUNDS]   (default: build/bench, 3)
#
# Prints a table: level, loading frames, CPU ms (median, lowest, highest), wall ms (median).
set -euo pipefail
cd "$(dirname "$0")/.."
DIR="${1:-build/bench}"
ROUNDS="${2:-3}"
BENCH="$DIR/bench/frame_bench"
TABLE="$DIR/bundle/data/level_config.lua"
[ -x "$BENCH" ] || { echo "level_loads: no $BENCH (make bench)" >&2; exit 2; }
[ -f "$TABLE" ] || { echo "level_loads: no level table at $TABLE" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

count=$(grep -c 'en_name = ' "$TABLE")
printf "| level | loading frames | CPU median | lowest | highest | wall median |\n|:---|---:|---:|---:|---:|---:|\n"
for n in $(seq 1 "$count"); do
	for r in $(seq 1 "$ROUNDS"); do
		# "load <name> <frames> frames <cpu> ms CPU <wall> ms wall"
		"$BENCH" --load "$n" 2>/dev/null | awk '$1 == "load" { print $2, $3, $5, $8 }'
	done | sort -k3 -n | awk -v rounds="$ROUNDS" '
		{ name = $1; frames[NR] = $2; cpu[NR] = $3; wall[NR] = $4 }
		END {
			if (NR == 0) { print "| ? | did not load | | | | |"; exit }
			m = int((NR + 1) / 2)
			printf "| %s | %d | %.0f ms | %.0f ms | %.0f ms | %.0f ms |\n", name, frames[m], cpu[m], cpu[1], cpu[NR], wall[m]
		}'
done
