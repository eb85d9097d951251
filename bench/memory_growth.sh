#!/usr/bin/env bash
# Memory over a long stretch of play: the sample level scrapTown with the hero standing idle (its
# tutorial picture tapped away), FRAMES frames headless on the fixed step, the resident memory of
# the process after each frame from the program's own frame times (--frame-times). Prints the
# resident memory at a few frames and the growth from frame 3,000 to the last.
#
#   bench/memory_growth.sh [MARROWICK] [FRAMES] [window]   (default: build/bench/marrowick, 20000)
#
# With "window" the run is in a window (needs a display: under Xvfb, xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="${1:-build/bench/marrowick}"
FRAMES="${2:-20000}"
MODE="${3:-headless}"
WORK="$(mktemp -d /tmp/memory_growth.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
printf '40 touch down 1 240 160\n42 touch up 1 240 160\n' > "$WORK/input.txt"
ARGS=(--fixed-step --lang en --save-dir "$WORK/save" --level scrapTown --input "$WORK/input.txt" --frames "$FRAMES"
	--frame-times "$WORK/times.txt")
if [ "$MODE" = window ]; then
	ALSOFT_DRIVERS=null "$BIN" "${ARGS[@]}" > "$WORK/log.txt" 2>&1
else
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$BIN" --headless "${ARGS[@]}" > "$WORK/log.txt" 2>&1
fi
last=$((FRAMES - 1))
awk -v last="$last" '!/^#/ && ($1 == 600 || $1 == 3000 || $1 == 10000 || $1 == last) { rss[$1] = $9; print "frame " $1 ": " sprintf("%.1f", $9 / 1024) " MB" }
	END { if (3000 in rss && last in rss && last > 3000) printf "growth from frame 3000 to %d: %.1f KB (%.1f bytes a frame)\n", last, rss[last] - rss[3000], (rss[last] - rss[3000]) * 1024 / (last - 3000) }' \
	"$WORK/times.txt"
