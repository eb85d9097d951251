#!/usr/bin/env bash
# Statistics of a --frame-times file over the steady frames of a level: the frames of the level
# state after its loading, from the SKIP-th such frame on (default 60).
#
#   bench/frame_stats.sh FILE [SKIP]
#
# Prints one line: frames, mean wall, 99th percentile wall, mean CPU, mean main thread CPU, mean
# present wall, mean present CPU (ms).
set -euo pipefail
FILE="$1"
SKIP="${2:-60}"
steady() { awk -v skip="$SKIP" '!/^#/ && $2 == 6 && $3 == 0 { if (++seen > skip) print }' "$FILE"; }
n=$(steady | wc -l)
if [ "$n" -eq 0 ]; then
	echo "0 0 0 0 0 0 0"
	exit 0
fi
# The 99th percentile: the wall time that 99 % of the frames do not exceed.
k=$(( (99 * n + 99) / 100 ))
p99=$(steady | awk '{ print $4 }' | sort -n | sed -n "${k}p")
steady | awk -v p99="$p99" '{ n++; w += $4; c += $5; m += $6; pw += $7; pc += $8 }
	END { printf "%d %.3f %.3f %.3f %.3f %.3f %.3f\n", n, w / n, p99, c / n, m / n, pw / n, pc / n }'
