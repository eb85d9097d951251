#!/usr/bin/env bash
# Measures the game's code at another commit and the working tree side by side, in one run, with
# the same benchmark code: the working tree's bench/ is laid over the other commit's source, both
# are built in Release, and each benchmark runs on one build and then the other, ROUNDS times, so
# the machine's load falls on both alike.
#
#   bench/compare.sh [BASE_REF] [ROUNDS]      (default: main, 3)
#
# Writes everything under build/compare/ (results/<side>-<what>-<round>.txt) and prints the
# frame benchmark's tables. With perf available it also records where the splash frames' CPU goes,
# by library (results/<side>-perf-splash.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
BASE_REF="${1:-main}"
ROUNDS="${2:-3}"
OUT="$ROOT/build/compare"
JOBS="${JOBS:-4}"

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
for round in $(seq 1 "$ROUNDS"); do
	for side in base head; do
		b="$OUT/$side/bench"
		"$b/frame_bench" > "$OUT/results/$side-frames-$round.txt"
		"$b/frame_bench" --window 480x320 > "$OUT/results/$side-frames480-$round.txt"
		"$b/sprite_bench" --benchmark_filter='BM_Sprites/sprites:1000/' --benchmark_min_time=0.5 \
			> "$OUT/results/$side-sprites-$round.txt" 2>/dev/null
		"$b/quad_bench" --benchmark_filter='BM_TexturedQuads' --benchmark_min_time=0.5 \
			> "$OUT/results/$side-quads-$round.txt" 2>/dev/null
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
