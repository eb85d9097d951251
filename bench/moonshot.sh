#!/usr/bin/env bash
# The moonshot: every level of the table at 60 frames a second in a 960 x 640 window on a
# two-core machine with the software renderer. Each level runs in a window on an X server of its
# own (Xvfb), the program held to cores 0 and 1 (taskset -c 0,1), started straight into the level
# (--level), its tutorial picture tapped away and the hero walking right; the frame times come
# from the program itself (--frame-times). The goal: mean frame wall time under 8 ms and 99th
# percentile under 16.7 ms, over the level's frames after its loading (the first SKIP of them
# left out as warm-up).
#
#   bench/moonshot.sh [MARROWICK] [FRAMES] [SKIP]   (default: build/bench/marrowick, 1260, 60)
#
# The frames are paced by the program's own 60 Hz timer, as a player runs it; MOONSHOT_FIXED_STEP=1
# runs them back to back on the fixed step instead (repeatable, faster). Prints a table: level,
# frames measured, mean and 99th percentile wall time, mean CPU of the process and of its main
# thread, mean present (wall and CPU), and whether both goals are met. Needs xvfb-run (package
# xvfb, installed by scripts/install-deps.sh) and taskset.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="${1:-build/bench/marrowick}"
FRAMES="${2:-1260}"
SKIP="${3:-60}"
TABLE="$(dirname "$BIN")/bundle/data/level_config.lua"
command -v xvfb-run >/dev/null || { echo "moonshot: xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 2; }
command -v taskset >/dev/null || { echo "moonshot: taskset is missing" >&2; exit 2; }
[ -x "$BIN" ] || { echo "moonshot: no program at $BIN (make bench)" >&2; exit 2; }
[ -f "$TABLE" ] || { echo "moonshot: no level table at $TABLE" >&2; exit 2; }
WORK="$(mktemp -d /tmp/moonshot.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
printf '40 touch down 1 240 160\n42 touch up 1 240 160\n120 key down right\n' > "$WORK/input.txt"
STEP=()
[ "${MOONSHOT_FIXED_STEP:-0}" = 1 ] && STEP=(--fixed-step)
unset SDL_VIDEODRIVER
export ALSOFT_DRIVERS=null

mapfile -t NAMES < <(sed -n 's/.*en_name = "@\{0,1\}\([^"]*\)".*/\1/p' "$TABLE")
printf "| level | frames | wall mean | wall 99th | CPU mean | main thread | present wall | present CPU | goals |\n"
printf "|:---|---:|---:|---:|---:|---:|---:|---:|:---|\n"
for i in "${!NAMES[@]}"; do
	n=$((i + 1))
	rm -rf "$WORK/save"
	xvfb-run -a -s '-screen 0 1280x800x24' taskset -c 0,1 "$BIN" "${STEP[@]}" --lang en --save-dir "$WORK/save" \
		--level "$n" --input "$WORK/input.txt" --frames "$FRAMES" --frame-times "$WORK/times-$n.txt" \
		> "$WORK/log-$n.txt" 2>&1 || true
	read -r frames wall p99 cpu main pwall pcpu < <(bench/frame_stats.sh "$WORK/times-$n.txt" "$SKIP")
	met=$(awk -v w="$wall" -v p="$p99" -v f="$frames" 'BEGIN { print (f > 0 && w < 8.0 && p < 16.7) ? "met" : "not met" }')
	printf "| %s | %d | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %s |\n" "${NAMES[$i]}" "$frames" "$wall" \
		"$p99" "$cpu" "$main" "$pwall" "$pcpu" "$met"
done
