#!/usr/bin/env bash
# Runs one libFuzzer target for a while, starting from its seed corpus.
# usage: run-fuzz.sh BUILD_DIR TARGET [SECONDS]
set -euo pipefail
build=$1; target=${2:?name a fuzz target (a folder of fuzz/)}; seconds=${3:-60}
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$build/fuzz-work/$target"
mkdir -p "$work"
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$work" "$root/fuzz/$target/corpus"
