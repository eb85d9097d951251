#!/bin/sh
# Writes the pinned shot records of samples/demo/seen/ anew from the test build: the records of
# the named samples (script stems of samples/demo, e.g. level_life), or of every sample without
# names. It runs the tests that play them with MW_RERECORD=1, which write each run's records over
# the sample's pins and drop the pins the run no longer writes. Re-record only for a change you
# meant, and look at `git diff samples/demo/seen` before committing it.
#
#   tools/rerecord.sh                  every sample
#   tools/rerecord.sh level_life chunk two samples
#
# MW_TEST_BUILD names the test build (default build/test, as `make build-test` makes it); JOBS
# the tests run side by side (default 3).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_TEST_BUILD:-$root/build/test}
jobs=${JOBS:-3}
if [ ! -f "$build/CTestTestfile.cmake" ]; then
	echo "rerecord: no test build at $build (make build-test first)" >&2
	exit 2
fi

# The test that plays a sample: the level samples are each a SampleRun case named by its script;
# the shell's samples each have a test of their own (game_road's plays level_end too). The whole
# game plays on the release build: see docs/running.md.
shell_test() {
	case "$1" in
	menu_road) echo 'ProgramRun\.TheMenuRoad' ;;
	game_road | level_end) echo 'ProgramRun\.TheGameRoad' ;;
	community_road) echo 'ProgramRun\.TheCommunityRoad' ;;
	catalogue_road) echo 'ProgramRun\.TheCatalogueRoad' ;;
	community_signin) echo 'ProgramRun\.TheSignInSample' ;;
	community_messages) echo 'ProgramRun\.TheMessagesSample' ;;
	editor_edit) echo 'EditorRun\.TheDemoMoves' ;;
	esac
}
all_shell='^(ProgramRun\.(TheMenuRoad|TheGameRoad|TheCommunityRoad|TheCatalogueRoad|TheSignInSample|TheMessagesSample)|EditorRun\.TheDemoMoves)'
regex=
for sample in "$@"; do
	if [ ! -f "$root/samples/demo/$sample.txt" ]; then
		echo "rerecord: no sample samples/demo/$sample.txt" >&2
		exit 2
	fi
	if [ "$sample" = whole_game ]; then
		echo "rerecord: the whole game plays on the release build: cd build/release && MW_RERECORD=1 ctest -R '^whole_game\$'" >&2
		exit 2
	fi
	test=$(shell_test "$sample")
	regex="${regex:+$regex|}${test:+^$test|}SampleRun.* = $sample\\.txt\$"
done
[ -n "$regex" ] || regex="SampleRun|$all_shell"

cmake --build "$build" -j "$jobs" --target marrowick level_run_tests shell_tests
cd "$build"
MW_RERECORD=1 ctest -R "$regex" -j "$jobs" --output-on-failure --no-tests=error
