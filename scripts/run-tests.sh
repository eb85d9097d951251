#!/usr/bin/env bash
# run-tests.sh TEST_DIR RELEASE_DIR JOBS: every test of the sanitizer build (TEST_DIR), and beside
# them the release build (RELEASE_DIR) playing the whole game. The whole game is one process for
# minutes; run after the tests it would leave all cores but one idle. Its output follows the
# tests'. Non-zero when either fails, or finds no test to run (ctest alone passes on none: the
# whole game's check is registered only where the release build was configured with
# MW_WHOLE_GAME_TEST).
set -uo pipefail
test_dir="$1"
release_dir="$2"
jobs="$3"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

whole_log="$(mktemp)"
tests_log="$(mktemp)"
trap 'rm -f "$whole_log" "$tests_log"' EXIT
(cd "$release_dir" && ctest --no-tests=error --output-on-failure -R '^whole_game$') >"$whole_log" 2>&1 &
whole_pid=$!

(cd "$test_dir" && ctest --no-tests=error --output-on-failure -j "$jobs" --timeout 300) 2>&1 | tee "$tests_log"
tests_status=${PIPESTATUS[0]}

wait "$whole_pid"
whole_status=$?
echo "== the whole game on the release build ($release_dir)"
cat "$whole_log"
# The suite's own summary last, so the run ends on the count of the sanitizer build's tests.
echo "== the sanitizer build's tests ($test_dir)"
grep -E '^[0-9]+% tests passed|^Total Test time' "$tests_log" || echo "the sanitizer build's tests printed no summary"

[ "$tests_status" -eq 0 ] && [ "$whole_status" -eq 0 ]
