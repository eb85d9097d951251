#!/usr/bin/env bash
# run_tests_test.sh RUN_TESTS: scripts/run-tests.sh (what `make test` runs) on stand-in build
# folders holding only ctest's list of tests. It passes only when both lists hold tests and
# they pass: a release folder where the whole game's check is not registered, or a test folder
# with no tests at all, fails the run as a failing test does.
set -uo pipefail
run_tests="$1"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# folder NAME LINES...: a build folder whose ctest list holds LINES.
folder() {
	local dir="$tmp/$1"
	shift
	mkdir -p "$dir"
	printf '%s\n' "$@" >"$dir/CTestTestfile.cmake"
}
folder tests 'add_test(a_test "true")'
folder failing_tests 'add_test(a_test "false")'
folder no_tests
folder release 'add_test(whole_game "true")'
folder release_failing 'add_test(whole_game "false")'
folder release_without_whole_game 'add_test(something_else "true")'
folder release_unconfigured

# expect STATUS TEST_DIR RELEASE_DIR: run-tests.sh's exit status is zero (pass) or not (fail).
expect() {
	local want="$1" log="$tmp/$2-$3.log"
	bash "$run_tests" "$tmp/$2" "$tmp/$3" 2 >"$log" 2>&1
	local status=$?
	if [ "$want" = pass ] && [ "$status" -ne 0 ]; then
		cat "$log"; fail "tests in $2 and the whole game in $3: exit $status, expected success"
	fi
	if [ "$want" = fail ] && [ "$status" -eq 0 ]; then
		cat "$log"; fail "tests in $2 and the whole game in $3 passed, expected a failure"
	fi
}
expect pass tests release
expect fail failing_tests release
expect fail tests release_failing
expect fail tests release_without_whole_game
expect fail tests release_unconfigured
expect fail no_tests release
echo "run-tests.sh passes only on both lists present and passing"
