#!/bin/sh
# Writes the pinned shot records and frame digests of samples/demo/seen/ anew from the test build:
# those of the named samples (script stems of samples/demo, e.g. level_life), or of every sample
# without names. It runs the tests that play them with MW_RERECORD=1, which write each run's
# records and digests over the sample's pins and drop the pins the run no longer writes, and then
# prints what each test said it changed ("re-recorded level_life: frame 000850: draw 17: ...").
# Re-record only for a change you meant, and look at `git diff samples/demo/seen` before
# committing it. whole_game plays on the release build (configured as `make test` does), alone.
#
#   tools/rerecord.sh                  every sample but the whole game
#   tools/rerecord.sh level_life chunk two samples
#   tools/rerecord.sh whole_game       the whole game
#
# MW_TEST_BUILD names the test build (default build/test, as `make build-test` makes it),
# MW_RELEASE_BUILD the release build (default build/release); JOBS the tests run side by side
# (default 3).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_TEST_BUILD:-$root/build/test}
jobs=${JOBS:-3}

# What the tests said they changed, from the log ctest keeps of every test's output.
report() {
	grep -h '^re-recorded ' "$1/Testing/Temporary/LastTest.log" || echo "rerecord: the tests said nothing of what they changed"
}

if [ "$*" = whole_game ]; then
	release=${MW_RELEASE_BUILD:-$root/build/release}
	if ! grep -q 'MW_WHOLE_GAME_TEST:BOOL=ON' "$release/CMakeCache.txt" 2>/dev/null; then
		echo "rerecord: the release build at $release does not play the whole game (configure it as make test does)" >&2
		exit 2
	fi
	cmake --build "$release" -j "$jobs" --target whole_game_check
	status=0
	(cd "$release" && MW_RERECORD=1 ctest -R '^whole_game$' --output-on-failure --no-tests=error) || status=$?
	report "$release"
	exit "$status"
fi
if [ ! -f "$build/CTestTestfile.cmake" ]; then
	echo "rerecord: no test build at $build (make build-test first)" >&2
	exit 2
fi

# The test that plays a sample: the level samples are each a SampleRun case named by its script;
# the shell's samples each have a test of their own (game_road's plays level_end too, and the
# progress runs play in one). The whole game plays on the release build: see docs/running.md.
shell_test() {
	case "$1" in
	menu_road) echo 'ProgramRun\.TheMenuRoad' ;;
	menu_turning) echo 'ProgramRun\.TheTurningSwitch' ;;
	game_road | level_end) echo 'ProgramRun\.TheGameRoad' ;;
	community_road) echo 'ProgramRun\.TheCommunityRoad' ;;
	catalogue_road) echo 'ProgramRun\.TheCatalogueRoad' ;;
	community_signin) echo 'ProgramRun\.TheSignInSample' ;;
	community_messages) echo 'ProgramRun\.TheMessagesSample' ;;
	editor_edit) echo 'EditorRun\.TheDemoMoves' ;;
	progress_save | progress_read | progress_replay | progress_anew) echo 'ProgramRun\.TheNextSessionReadsBack' ;;
	esac
}
all_shell='^(ProgramRun\.(TheMenuRoad|TheTurningSwitch|TheGameRoad|TheCommunityRoad|TheCatalogueRoad|TheSignInSample|TheMessagesSample|TheNextSessionReadsBack)|EditorRun\.TheDemoMoves)'
regex=
for sample in "$@"; do
	if [ ! -f "$root/samples/demo/$sample.txt" ]; then
		echo "rerecord: no sample samples/demo/$sample.txt" >&2
		exit 2
	fi
	if [ "$sample" = whole_game ]; then
		echo "rerecord: the whole game plays on the release build, alone: tools/rerecord.sh whole_game" >&2
		exit 2
	fi
	test=$(shell_test "$sample")
	regex="${regex:+$regex|}${test:+^$test|}SampleRun.* = $sample\\.txt\$"
done
[ -n "$regex" ] || regex="SampleRun|$all_shell"

cmake --build "$build" -j "$jobs" --target marrowick level_run_tests shell_tests
status=0
(cd "$build" && MW_RERECORD=1 ctest -R "$regex" -j "$jobs" --output-on-failure --no-tests=error) || status=$?
report "$build"
exit "$status"
