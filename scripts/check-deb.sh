#!/usr/bin/env bash
# check-deb.sh [DEB]: checks the Debian package with lintian (where installed), installs it with
# dpkg, runs the installed game headless, then removes the package again and checks that none of
# its files or folders is left.
# Changes the system: run it as root (or with sudo) on a machine where that is fine.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="${1:-$(ls build/release/marrowick_*.deb 2>/dev/null | tail -n 1)}"
[ -f "$deb" ] || { echo "check-deb: no package; make deb first" >&2; exit 1; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
fail() { echo "check-deb: FAIL: $*" >&2; exit 1; }

# Debian's package checker, where it is installed (apt install lintian): no error and no warning
# but these, which are known and kept:
#   bogus-mail-host, bogus-mail-host-in-debian-changelog: the contact address is a placeholder
#     until the project has a mail host of its own;
#   package-section-games-but-contains-no-game: the program stays in /usr/bin (not /usr/games),
#     where every user's PATH and the launcher find it, as `cmake --install` lays it out.
if command -v lintian >/dev/null; then
	lintian --fail-on error,warning --tag-display-limit 0 \
		--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,package-section-games-but-contains-no-game \
		"$deb" || fail "lintian"
fi

if dpkg-query -W -f='${Status}' marrowick 2>/dev/null | grep -q 'install ok installed'; then
	fail "marrowick is installed already; remove it first"
fi
$SUDO dpkg -i "$deb"
mapfile -t files < <(dpkg -L marrowick)

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
status=0
(cd "$tmp" && env -i HOME="$tmp" PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen marrowick --headless --fixed-step \
	--frames 60) >"$tmp/out" 2>&1 || status=$?
cat "$tmp/out"
[ "$status" -eq 0 ] || { $SUDO dpkg -P marrowick; fail "the installed game ended with $status"; }
grep -q "ran 60 frames headless" "$tmp/out" || { $SUDO dpkg -P marrowick; fail "no report of the frames"; }
[ "$(marrowick --version)" = "marrowick $(dpkg-deb -f "$deb" Version)" ] || { $SUDO dpkg -P marrowick; fail "--version"; }

$SUDO dpkg -P marrowick
left=()
for f in "${files[@]}"; do
	# Folders the system shares with other packages stay.
	if [ -e "$f" ] && ! { [ -d "$f" ] && dpkg -S "$f" >/dev/null 2>&1; }; then
		left+=("$f")
	fi
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "check-deb: $deb installs, runs headless and is removed without a trace"
