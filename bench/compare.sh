#!/usr/bin/env bash
# Measures the game's code at another commit and the working tree side by side, in one run, with
# the same benchmark code: the working tree's bench/ is laid over the other commit's source, both
# are built in Release, and each benchmark runs on one build and then the other, ROUNDS times, so
# the machine's load falls on both alike.
#
#   bench/compare.sh [BASE_REF] [ROUNDS]      (default: main, 3)
#
# SUMMARY_ONLY=1 prints the tables again from the results of the last run.
# Writes everything under build/compare/ (results/<side>-<what>-<round>.txt) and prints the
# frame benchmark's tables, then medians over the rounds with their ratios (after / before): the
# busy level's frame (the hero fighting), every level's first load (bench/level_loads.sh), the
# actors' work (actor_bench), and with xvfb-run a frame in a 960 x 640 window against the same
# frame headless (the CPU of 900 against 300 frames of scrapTown with the hero walking, so loading
# and start-up cancel out) and the present on its own (present_bench). With perf available it also
# records where the splash frames' CPU goes, by library (results/<side>-perf-splash.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
BASE_REF="${1:-main}"
ROUNDS="${2:-3}"
OUT="$ROOT/build/compare"
JOBS="${JOBS:-4}"

if [ "${SUMMARY_ONLY:-0}" != 1 ]; then
rm -rf "$OUT/base-src" "$OUT/results"
mkdir -p "$OUT/base-src" "$OUT/results"
git archive "$BASE_REF" | tar -x -C "$OUT/base-src"
rm -rf "$OUT/base-src/bench"
cp -r "$ROOT/bench" "$OUT/base-src/bench"
if [ ! -f "$OUT/base-src/Platform/PlatformHeap.h" ]; then
	# Code from before the heap setting had none: the benchmarks get a setting that does nothing.
	cat > "$OUT/base-src/bench/PlatformHeap.h" <<'EOF'
#pragma once
inline bool Platform_KeepFreedHeapForReuse() { return false; }
EOF
fi

build() { # source dir, build dir
	CCACHE_BASEDIR="$1" CCACHE_NOHASHDIR=true cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DMW_TESTS=OFF -DMW_BENCH=ON >/dev/null
	CCACHE_BASEDIR="$1" CCACHE_NOHASHDIR=true cmake --build "$2" -j "$JOBS" >/dev/null
}
build "$OUT/base-src" "$OUT/base"
build "$ROOT" "$OUT/head"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
printf '40 touch down 1 240 160\n42 touch up 1 240 160\n120 key down right\n' > "$OUT/walk.txt"
for round in $(seq 1 "$ROUNDS"); do
	for side in base head; do
		b="$OUT/$side/bench"
		"$b/frame_bench" > "$OUT/results/$side-frames-$round.txt"
		"$b/frame_bench" --window 480x320 > "$OUT/results/$side-frames480-$round.txt"
		"$b/sprite_bench" --benchmark_filter='BM_Sprites/sprites:1000/' --benchmark_min_time=0.5 \
			> "$OUT/results/$side-sprites-$round.txt" 2>/dev/null
		"$b/quad_bench" --benchmark_filter='BM_TexturedQuads' --benchmark_min_time=0.5 \
			> "$OUT/results/$side-quads-$round.txt" 2>/dev/null
		bench/level_loads.sh "$OUT/$side" 1 > "$OUT/results/$side-loads-$round.txt"
		"$b/actor_bench" --benchmark_filter='BM_ActorWorld/5000|BM_AwakeActors' --benchmark_min_time=0.5 \
			> "$OUT/results/$side-actors-$round.txt" 2>/dev/null
		if command -v xvfb-run >/dev/null; then
			for mode in headless window; do
				for frames in 300 900; do
					rm -rf "$OUT/save"
					set -- "$OUT/$side/marrowick" --fixed-step --lang en --save-dir "$OUT/save" --level scrapTown \
						--input "$OUT/walk.txt" --frames "$frames"
					if [ "$mode" = headless ]; then
						/usr/bin/time -f "%U %S" -o "$OUT/results/$side-$mode$frames-$round.txt" "$@" --headless > /dev/null 2>&1
					else
						SDL_VIDEODRIVER= xvfb-run -a -s '-screen 0 1280x800x24' /usr/bin/time -f "%U %S" \
							-o "$OUT/results/$side-$mode$frames-$round.txt" "$@" > /dev/null 2>&1
					fi
				done
			done
			SDL_VIDEODRIVER= xvfb-run -a -s '-screen 0 1280x800x24' "$b/present_bench" \
				> "$OUT/results/$side-present-$round.txt" 2>&1 || true
		fi
	done
done

if command -v perf >/dev/null; then
	for side in base head; do
		perf record -q -F 2000 -o "$OUT/results/$side-perf.data" -- "$OUT/$side/bench/frame_bench" --scene splash \
			--frames 3000 >/dev/null 2>&1 || true
		perf report -q -i "$OUT/results/$side-perf.data" --sort dso --stdio 2>/dev/null \
			> "$OUT/results/$side-perf-splash.txt" || true
	done
fi

for round in $(seq 1 "$ROUNDS"); do
	for side in base head; do
		echo "== $side ($([ $side = base ] && echo "$BASE_REF" || echo "working tree")), round $round"
		cat "$OUT/results/$side-frames-$round.txt" | sed -n '2,6p'
	done
done

fi # SUMMARY_ONLY

# Medians over the rounds, before and after, and their ratio.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print "-" }'; }
row() { # name, unit, command printing one value for a side and round
	local name="$1" unit="$2" what="$3" base head
	base=$(for r in $(seq 1 "$ROUNDS"); do $what base "$r"; done | median)
	head=$(for r in $(seq 1 "$ROUNDS"); do $what head "$r"; done | median)
	awk -v n="$name" -v u="$unit" -v b="$base" -v h="$head" \
		'BEGIN { printf "| %s | %s %s | %s %s | %s |\n", n, b, u, h, u, (b + 0 > 0 && h != "-") ? sprintf("%.2f", h / b) : "-" }'
}
levelCpu() { awk '$1 == "level" && $2 ~ /^[0-9]+$/ { print $3 }' "$OUT/results/$1-frames-$2.txt"; }
levelWall() { awk '$1 == "level" && $2 ~ /^[0-9]+$/ { print $6 }' "$OUT/results/$1-frames-$2.txt"; }
levelOurs() { awk '$1 == "level" && $2 ~ /^[0-9]+$/ { print $NF }' "$OUT/results/$1-frames-$2.txt"; }
awake() { awk '/BM_AwakeActors/ { print $2 }' "$OUT/results/$1-actors-$2.txt"; }
world() { awk '/BM_ActorWorld\/5000/ { print $4 }' "$OUT/results/$1-actors-$2.txt"; }
perFrame() { # side, round, mode: CPU ms of a frame from the 900- and 300-frame runs
	local short long
	short=$(tail -n 1 "$OUT/results/$1-${3}300-$2.txt" 2>/dev/null) || return 0
	long=$(tail -n 1 "$OUT/results/$1-${3}900-$2.txt" 2>/dev/null) || return 0
	echo "$short $long" | awk '{ printf "%.3f\n", ($3 + $4 - $1 - $2) * 1000 / 600 }'
}
headlessFrame() { perFrame "$1" "$2" headless; }
windowFrame() { perFrame "$1" "$2" window; }
windowRatio() { awk -v w="$(windowFrame "$1" "$2")" -v h="$(headlessFrame "$1" "$2")" 'BEGIN { if (h > 0 && w > 0) printf "%.2f\n", w / h }'; }
present() { awk '/present/ && /CPU median/ { for (i = 1; i <= NF; i++) if ($i == "median") { print $(i + 1); exit } }' "$OUT/results/$1-present-$2.txt" 2>/dev/null; }
echo
echo "| measure ($ROUNDS rounds, medians) | before | after | ratio |"
echo "|:---|---:|---:|---:|"
row "busy level frame, CPU (frame_bench --scene level)" ms levelCpu
row "busy level frame, wall" ms levelWall
row "busy level frame, allocations by our code" "" levelOurs
row "5,000 awake actors, updates and physics" us awake
row "5,000 actors mostly asleep (BM_ActorWorld/5000), CPU" us world
if command -v xvfb-run >/dev/null; then
	row "scrapTown frame headless, CPU" ms headlessFrame
	row "scrapTown frame in a 960 x 640 window, CPU" ms windowFrame
	row "window against headless" x windowRatio
	row "present alone, CPU (present_bench)" ms present
fi
echo
echo "First loads, CPU ms (bench/level_loads.sh, medians over the rounds):"
echo "| level | before | after | ratio |"
echo "|:---|---:|---:|---:|"
for level in $(awk -F'|' 'NR > 2 { gsub(/ /, "", $2); print $2 }' "$OUT/results/head-loads-1.txt"); do
	loadCpu() { awk -F'|' -v l="$level" '{ gsub(/ /, "", $2) } $2 == l { gsub(/ ms| /, "", $4); print $4 }' "$OUT/results/$1-loads-$2.txt"; }
	b=$(for r in $(seq 1 "$ROUNDS"); do loadCpu base "$r"; done | median)
	h=$(for r in $(seq 1 "$ROUNDS"); do loadCpu head "$r"; done | median)
	awk -v l="$level" -v b="$b" -v h="$h" 'BEGIN { printf "| %s | %s | %s | %s |\n", l, b, h, (b + 0 > 0 && h != "-") ? sprintf("%.2f", h / b) : "-" }'
done
