#!/usr/bin/env bash
# Memory over the whole game: samples/demo/whole_game.txt played headless on the fixed step from a
# fresh save folder (every level, the credits, back to the main menu and the level select). Prints
# the resident memory 60 frames into the first main menu and into the main menu after the
# credits (the program's own frame times, --frame-times), their difference, and the driver's
# texture count at each release of the shared caches between screens (the program's
# "textures released: N" lines at the information level).
#
#   bench/whole_game_memory.sh [MARROWICK]   (default: build/bench/marrowick)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="${1:-build/bench/marrowick}"
[ -x "$BIN" ] || { echo "whole_game_memory: no $BIN (make bench)" >&2; exit 2; }
WORK="$(mktemp -d /tmp/whole_game_memory.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$BIN" --headless --fixed-step --lang en --save-dir "$WORK/save" \
	--input samples/demo/whole_game.txt --screenshot-dir "$WORK/shots" --frame-times "$WORK/times.txt" --log-level information \
	> "$WORK/out.txt" 2> "$WORK/log.txt" || { echo "whole_game_memory: the run failed" >&2; tail -5 "$WORK/log.txt" >&2; exit 1; }

# Main menu stretches (game state 3): the frame 60 frames after each one begins.
awk '!/^#/ {
		if ($2 == 3 && prev != 3) { start = $1; stretch++ }
		if ($2 == 3 && $1 == start + 60) rss[stretch] = $9
		prev = $2
	}
	END {
		if (stretch < 2 || !(1 in rss) || !(stretch in rss)) { print "whole_game_memory: fewer than two main menus" > "/dev/stderr"; exit 1 }
		printf "first main menu: %.1f MB\n", rss[1] / 1024
		printf "main menu after the credits: %.1f MB (%+.1f MB)\n", rss[stretch] / 1024, (rss[stretch] - rss[1]) / 1024
	}' "$WORK/times.txt"
grep -o 'textures released: [0-9]*' "$WORK/log.txt" | awk '{ n[NR] = $3 } END {
	line = ""
	for (i = 1; i <= NR; i++) line = line (i > 1 ? " " : "") n[i]
	printf "textures in the driver at each of the %d releases: %s\n", NR, line
}'
