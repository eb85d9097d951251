#!/usr/bin/env bash
# syntax_check_test.sh SYNTAX_CHECK COMPILER: cmake/SyntaxCheck.sh run as the build runs it, from
# copies of the checkout's cmake folder at stand-in checkouts, one of them at a path holding "|".
# A source that does not compile alone fails however its key turns out; a source that passed is
# not checked again, from the same checkout or another one.
set -uo pipefail
syntax_check="$1"
compiler="$2"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export MW_SYNTAX_CHECK_CACHE="$tmp/cache"
# The compiler through a wrapper that notes every syntax check it runs, and whose preprocessing
# fails when FAIL_PREPROCESS is set (as a missing header or a broken compiler would).
cat >"$tmp/cxx" <<WRAPPER
#!/usr/bin/env bash
for a in "\$@"; do
	[ "\$a" = -fsyntax-only ] && echo checked >>"$tmp/checks"
	[ "\$a" = -E ] && [ -n "\${FAIL_PREPROCESS:-}" ] && exit 1
done
exec "$compiler" "\$@"
WRAPPER
chmod +x "$tmp/cxx"

# checkout DIR: a stand-in checkout with the launcher and two sources.
checkout() {
	mkdir -p "$1/cmake" "$1/src"
	cp "$syntax_check" "$1/cmake/SyntaxCheck.sh"
	printf '#include <string>\nstd::string Name() { return "alone"; }\n' >"$1/src/good.cpp"
	printf 'std::string Name() { return "leans on a neighbour"; }\n' >"$1/src/bad.cpp"
}

# run WANT DIR SOURCE CHECKED [ENV...]: the launcher on SOURCE of checkout DIR passes or fails
# (WANT), running the syntax check (CHECKED yes) or not (no).
run() {
	local want="$1" dir="$2" source="$3" checked="$4"
	shift 4
	rm -f "$tmp/checks" "$tmp/out.o"
	env "$@" bash "$dir/cmake/SyntaxCheck.sh" "$tmp/cxx" -std=c++17 -o "$tmp/out.o" -c "$dir/src/$source" \
		>"$tmp/log" 2>&1
	local status=$?
	local what="$source in $dir ($*)"
	if [ "$want" = pass ]; then
		[ "$status" -eq 0 ] || { cat "$tmp/log"; fail "$what: exit $status, expected a pass"; }
		[ -e "$tmp/out.o" ] || fail "$what: no object left for the build"
	else
		[ "$status" -ne 0 ] || { cat "$tmp/log"; fail "$what passed, expected a failure"; }
		grep -q "does not compile alone" "$tmp/log" || { cat "$tmp/log"; fail "$what: the reason is not said"; }
	fi
	if [ "$checked" = yes ] && [ ! -e "$tmp/checks" ]; then fail "$what: not checked"; fi
	if [ "$checked" = no ] && [ -e "$tmp/checks" ]; then fail "$what: checked again"; fi
}

bar="$tmp/a|checkout"
other="$tmp/another checkout"
checkout "$bar"
checkout "$other"

run pass "$bar" good.cpp yes
run pass "$bar" good.cpp no
run fail "$bar" bad.cpp yes
run pass "$other" good.cpp no       # another clone meets the same mark
run fail "$other" bad.cpp yes
# No key can be made: a mark of what a failed key pipeline once gave (the hash of nothing) is
# never taken for a pass, and no mark is left.
: >"$MW_SYNTAX_CHECK_CACHE/$(printf '' | sha256sum | cut -d' ' -f1)"
marks="$(ls "$MW_SYNTAX_CHECK_CACHE" | wc -l)"
run fail "$other" bad.cpp yes FAIL_PREPROCESS=1
run pass "$bar" good.cpp yes FAIL_PREPROCESS=1
[ "$(ls "$MW_SYNTAX_CHECK_CACHE" | wc -l)" = "$marks" ] || fail "a mark was left without a key"
echo "the syntax check passes only sources that compile alone, from any checkout path"
