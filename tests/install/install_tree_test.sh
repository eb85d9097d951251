#!/usr/bin/env bash
# install_tree_test.sh BUILD_DIR CMAKE APP_ID
# Installs the build into a new prefix, moves the prefix (so no path of the first place or of
# the build folder can be what the program finds), then runs the installed program headless
# from an unrelated folder with a bare environment, and validates the launcher, the metainfo
# and the manual page.
set -euo pipefail
build="$1"
cmake="$2"
id="$3"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/first" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }
mv "$tmp/first" "$tmp/moved"
prefix="$tmp/moved"

for file in bin/marrowick share/marrowick/data/level_config.lua "share/applications/$id.desktop" \
	"share/metainfo/$id.metainfo.xml" share/man/man6/marrowick.6; do
	[ -e "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256; do
	[ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done
[ ! -e "$prefix/share/marrowick/.stamp" ] || fail "the build's stamp file is installed"
if grep -qF "$build/bundle" "$prefix/bin/marrowick"; then
	fail "the program holds the build folder's bundle path"
fi

version="$("$prefix/bin/marrowick" --version)"
[[ "$version" =~ ^marrowick\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

mkdir -p "$tmp/elsewhere" "$tmp/home"
status=0
(cd "$tmp/elsewhere" && env -i HOME="$tmp/home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
	"$prefix/bin/marrowick" --headless --fixed-step --frames 30) >"$tmp/run.out" 2>"$tmp/run.err" || status=$?
if [ "$status" -ne 0 ]; then
	cat "$tmp/run.out" "$tmp/run.err"
	fail "the installed program ended with $status"
fi
grep -q "ran 30 frames headless" "$tmp/run.out" || { cat "$tmp/run.out" "$tmp/run.err"; fail "no report of the frames"; }
[ -d "$tmp/home/.local/share/marrowick" ] || fail "no save folder under HOME"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
	{ cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
warnings="$(groff -man -t -ww -z "$prefix/share/man/man6/marrowick.6" 2>&1)"
[ -z "$warnings" ] || fail "the manual page: $warnings"
echo "installed tree runs and validates"
