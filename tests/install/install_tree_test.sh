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
	"share/metainfo/$id.metainfo.xml" share/man/man6/marrowick.6.gz share/doc/marrowick/copyright \
	share/doc/marrowick/changelog.gz; do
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
[ ! -e "$prefix/share/man/man6/marrowick.6" ] || fail "the manual page is installed uncompressed too"

# The compressed documents are whole gzip streams without a file name or a time in their header
# (gzip -9n), so the same text always gives the same bytes.
for doc in share/man/man6/marrowick.6.gz share/doc/marrowick/changelog.gz; do
	gzip -t "$prefix/$doc" || fail "$doc is no whole gzip stream"
	header="$(od -An -tx1 -N8 "$prefix/$doc" | tr -d ' \n')"
	[ "$header" = "1f8b080000000000" ] || fail "$doc carries a name or a time in its header ($header)"
done

# The manual page as man shows it in 80 columns (a line length of 78): no warning, no line past
# the 80th column, and the controls one block: every control named before the section's first
# empty line.
zcat "$prefix/share/man/man6/marrowick.6.gz" >"$tmp/marrowick.6"
groff -man -t -ww -Tutf8 -rLL=78n -P-cbou "$tmp/marrowick.6" >"$tmp/manual.txt" 2>"$tmp/groff.log" ||
	fail "groff ended with $?"
[ ! -s "$tmp/groff.log" ] || fail "the manual page: $(cat "$tmp/groff.log")"
widest="$(LC_ALL=C.UTF-8 wc -L <"$tmp/manual.txt")"
[ "$widest" -le 80 ] || fail "the manual page is $widest columns wide"
sed -n '/^CONTROLS$/,/^$/p' "$tmp/manual.txt" >"$tmp/controls.txt"
controls=0
while IFS= read -r control; do
	controls=$((controls + 1))
	grep -qF "       $control" "$tmp/controls.txt" || fail "the control '$control' is not in the controls' block"
done < <(sed -n '/^\.SH CONTROLS/,/^\.SH /{/^\.TP/{n;p}}' "$tmp/marrowick.6")
[ "$controls" -ge 10 ] || fail "only $controls controls found in the manual page's source"

# The changelog's latest entry is this version, as Debian's tools read it; the copyright file
# names the licence of the font the data's Japanese glyphs come from.
zcat "$prefix/share/doc/marrowick/changelog.gz" >"$tmp/changelog"
logged="$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" || fail "dpkg-parsechangelog cannot read the changelog"
[ "$logged" = "${version#marrowick }" ] || fail "the changelog's latest entry is $logged, the program ${version#marrowick }"
grep -q "^License: proprietary" "$prefix/share/doc/marrowick/copyright" || fail "the copyright file names no licence"
grep -q "IPA" "$prefix/share/doc/marrowick/copyright" || fail "the copyright file does not name the font's licence"
echo "installed tree runs and validates"
