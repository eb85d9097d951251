#!/usr/bin/env bash
# Every screen of the game in every language, on one contact sheet per language. Run it with
# --help for its usage.
set -euo pipefail

usage() {
	cat <<'EOF'
Usage: tools/screens.sh [--out DIR] [--lang "CODES"] [--no-community] [--jobs N]

Runs the game headless over every screen it has and writes one contact sheet per language:
the start screens, every menu page and question, the help pictures, the credits and their
trophy, the loading screen, tutorial picture and first frame of every level of the table,
moments inside the levels (every boss hint, the death screen, the continue screen, the summary,
the special stages), the level editor, the catalogue's tabs and every screen of the community
client. Each screenshot is labelled by the comment of its line in the input script
(tools/screens/ and samples/demo/).

Options:
  --out DIR        where everything goes (default build/screens): the sheets DIR/screens-<lang>.png,
                   the screenshots and run logs DIR/<lang>/<road>/
  --lang "CODES"   the languages, blank-separated (default "en fr it de es ja")
  --no-community   leave the community client's screens out (the sheet says so)
  --jobs N         build jobs for a build that is missing (default 2)
  -h, --help       this text

It runs the release build (build/release, made with `make build-release` when missing), every
run on a save folder of its own under DIR (never the user's). The community screens need the
stand-in servers servicesd and chatd of the test build (build/test, built when missing); fresh
servers are started for each language, each on a free port the system gives it, so runs side by
side (one per language) never meet (docs/online.md, "Playing the community client locally").
The scripts wait for what they show (their wait lines name the game's trace lines, see
docs/running.md), never for time, and only for screens that stay until the script acts again,
so a loaded machine draws sheets as complete as a quiet one's.
EOF
}

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build/screens"
LANGS="en fr it de es ja"
COMMUNITY=1
JOBS=2
while [ $# -gt 0 ]; do
	case "$1" in
	--out) OUT="$2"; shift 2 ;;
	--lang) LANGS="$2"; shift 2 ;;
	--no-community) COMMUNITY=0; shift ;;
	--jobs) JOBS="$2"; shift 2 ;;
	-h|--help) usage; exit 0 ;;
	*) echo "screens.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
	esac
done
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

RELEASE="$ROOT/build/release"
GAME="$RELEASE/marrowick"
SHEET="$RELEASE/tools/contactsheet/contactsheet"
if [ ! -x "$GAME" ] || [ ! -x "$SHEET" ]; then
	make -C "$ROOT" build-release JOBS="${JOBS}"
fi
SCREENS="$ROOT/tools/screens"
DEMO="$ROOT/samples/demo"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# The catalogue asks its configuration of no server: it shows what the application folder holds.
export MARROWICK_CATALOGUE_HOST=127.0.0.1:9
# The information page's share names no redirect service: its failure alert shows.
unset MARROWICK_SHARE_HOST

# ---------------------------------------------------------------------------------------------
# Roads: one run of the game each, its screenshots labelled.

# The "frame<TAB>label" list of a script's screenshot lines, labelled by their comments.
labels_of() {
	awk '$2 == "screenshot" {
		label = $0; sub(/^[^#]*#[ \t]*/, "", label);
		if (label == $0) label = "frame " $1;
		printf "frame_%06d.png\t%s\n", $1, label }' "$1"
}

# run ROAD_DIR SCRIPT [game options...]: runs the script on a fresh save folder; the road's
# screenshots and their labels go to ROAD_DIR.
run() {
	local dir="$1" script="$2"
	shift 2
	rm -rf "$dir"
	mkdir -p "$dir/shots"
	labels_of "$script" > "$dir/labels"
	if ! timeout 900 "$GAME" --headless --fixed-step --lang "$LANG_CODE" --save-dir "$dir/save" \
		--input "$script" --screenshot-dir "$dir/shots" "$@" > "$dir/log" 2>&1; then
		echo "screens.sh: $(basename "$dir") ($LANG_CODE) failed, see $dir/log" >&2
	fi
}

# moment ROAD_DIR DEMO LEVEL "FRAME LABEL" ...: a sample script of samples/demo run in LEVEL with
# its own screenshots replaced by the frames given (the script quits after the last of them). An
# argument "+FRAME wait WORDS" adds a wait for a trace line (the screenshots after it wait too).
moment() {
	local dir="$1" demo="$2" level="$3"
	shift 3
	local script="$dir.txt" last=0 f
	mkdir -p "$(dirname "$dir")"
	grep -v -E '^[0-9]+[ \t]+(screenshot|quit)' "$DEMO/$demo" > "$script"
	for f in "$@"; do
		case "$f" in
		+*) echo "${f#+}" >> "$script"; continue ;;
		esac
		echo "${f%% *} screenshot # ${f#* }" >> "$script"
		[ "${f%% *}" -gt "$last" ] && last="${f%% *}"
	done
	echo "$((last + 1)) quit" >> "$script"
	sort -n -s -k1,1 "$script" -o "$script"
	run "$dir" "$script" --level "$level"
}

# Every level of the table: its loading screen, its tutorial picture (where it has one) and the
# first frames of play, numbered as the table numbers them.
levels() {
	local dir="$1" names n=1 name
	# A level the table lacks is refused with the table listed (on a save folder of the sheets'
	# own: the user's is never made).
	names=$("$GAME" --headless --save-dir "$dir/listing-save" --level "?" 2>&1 | sed -n 's/.*its levels: \(.*\))$/\1/p' | tr ',' '\n' | awk '{print $2}' || true)
	if [ -z "$names" ]; then
		echo "screens.sh: the level table could not be listed" >&2
		return
	fi
	for name in $names; do
		run "$dir/$(printf '%02d' "$n")-$name" "$SCREENS/level.txt" --level "$name"
		sed -i "s/\t/\tlevel $n $name: /" "$dir/$(printf '%02d' "$n")-$name/labels"
		n=$((n + 1))
	done
}

# The community's stand-in servers, built when the test build lacks them (or has a chatd older
# than its --services option).
servers_built() {
	local tests="$ROOT/build/test/tests"
	if [ ! -x "$tests/servicesd" ] || [ ! -x "$tests/chatd" ] ||
		! { "$tests/chatd" 2>&1 || true; } | grep -q -- '--services'; then
		echo "screens.sh: building the stand-in servers (build/test: servicesd, chatd)" >&2
		"$ROOT/scripts/install-deps.sh"
		cmake -S "$ROOT" -B "$ROOT/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMW_SANITIZE=ON -DMW_TESTS=ON >/dev/null
		cmake --build "$ROOT/build/test" -j "$JOBS" --target servicesd chatd >/dev/null || return 1
	fi
}

# Fresh servers for each language (what one run sends, the next would find): servicesd with amy
# and her friend bob, chatd beside it naming servicesd in the client configuration it writes.
# Each server takes a free port the system gives it as it listens (runs side by side never meet)
# and says which on its standard output.
SERVERS_PIDS=()
stop_servers() {
	local pid
	for pid in "${SERVERS_PIDS[@]}"; do
		kill "$pid" 2>/dev/null || true
		wait "$pid" 2>/dev/null || true
	done
	SERVERS_PIDS=()
	unset MARROWICK_COMMUNITY_CONFIG
}
trap stop_servers EXIT

# server_says LOG PID PATTERN: waits until the server's LOG holds a line matching PATTERN, false
# when the server ended without it. A loaded machine only makes the wait longer; the bound (ten
# minutes) only ends a server that neither starts nor fails.
server_says() {
	local log="$1" pid="$2" pattern="$3" tenths=0
	until grep -q "$pattern" "$log" 2>/dev/null; do
		if ! kill -0 "$pid" 2>/dev/null; then
			grep -q "$pattern" "$log" 2>/dev/null
			return
		fi
		tenths=$((tenths + 1))
		[ "$tenths" -lt 6000 ] || return 1
		sleep 0.1
	done
}

start_servers() {
	local tests="$ROOT/build/test/tests" dir="$1" conf="$1/community.conf" url pid
	rm -f "$conf"
	"$tests/servicesd" 0 amy:secret bob:secret amy+bob > "$dir/servicesd.log" 2>&1 &
	pid=$!
	SERVERS_PIDS+=("$pid")
	if server_says "$dir/servicesd.log" "$pid" '^servicesd: serving http://127\.0\.0\.1:[0-9]*/'; then
		url=$(sed -n 's#^servicesd: serving \(http://[^ ]*\)$#\1#p' "$dir/servicesd.log" | head -n 1)
		"$tests/chatd" "$conf" --services "$url" amy:secret bob:secret > "$dir/chatd.log" 2>&1 &
		pid=$!
		SERVERS_PIDS+=("$pid")
		if server_says "$dir/chatd.log" "$pid" '^chatd: serving'; then
			export MARROWICK_COMMUNITY_CONFIG="$conf"
			return 0
		fi
	fi
	echo "screens.sh: the stand-in servers did not start (see $dir/servicesd.log, $dir/chatd.log)" >&2
	stop_servers
	return 1
}

# One language: every road, then its sheet.
language() {
	LANG_CODE="$1"
	local dir="$OUT/$LANG_CODE"
	mkdir -p "$dir"
	run "$dir/menus" "$SCREENS/menus.txt"
	run "$dir/play" "$SCREENS/play.txt"
	levels "$dir/levels"
	# The boss hints that open in play, each waited for and shot just before the tap that closes it,
	# and the short hint the HUD's button opens.
	moment "$dir/moments/scrapTown" level_life.txt scrapTown "+1880 wait level: the hint of actor 100 opens" \
		"1880 scrapTown: the garbage truck's hint" \
		"2425 scrapTown: the belt and the spikes" "3390 scrapTown: the death screen" "4240 scrapTown: the summary"
	moment "$dir/moments/scrapTown-hint" level_life.txt scrapTown "+1910 touch down 1 130 14" \
		"+1911 touch up 1 130 14" "+1912 wait level: the hint of actor 100 opens" \
		"+1912 wait level: the hint of actor 100 opens" "1915 scrapTown: the truck's hint from the HUD's button"
	moment "$dir/moments/chunk" chunk.txt chunkArena "+970 wait level: the hint of actor 300 opens" \
		"970 chunkArena: the chunk's hint"
	moment "$dir/moments/fireCat" fire_cat.txt fireCatBoss "+999 wait level: the hint of actor 22 opens" \
		"999 fireCatBoss: the fire cat's hint"
	moment "$dir/moments/intestine" intestine.txt intestine "+1897 wait level: the hint of actor 400 opens" \
		"1897 intestine: the organ boss's hint"
	moment "$dir/moments/thorn" thorn_queen.txt thorn_01 "+470 wait level: the hint of actor 44 opens" \
		"470 thorn_01: the maggot's hint" "+1980 wait level: the hint of actor 85 opens" "1980 thorn_01: the queen's hint" \
		"2840 thorn_01: the queen's arena, lightning"
	moment "$dir/moments/labBoss" lab_boss.txt labBoss "+700 wait level: the hint of actor 31 opens" \
		"700 labBoss: the egg-laying cock's hint" "+1300 wait level: the hint of actor 34 opens" \
		"1300 labBoss: the flying chicken's hint"
	moment "$dir/moments/rat" rat_run.txt ratRun "1237 ratRun: riding the rat"
	moment "$dir/moments/space" space_win.txt space_1 "300 space_1: the race" "700 space_1: after the finish" \
		"1060 space_1: the hero gone" "1100 space_1: the summary"
	moment "$dir/moments/bungee" bungee.txt bungee_01 "1500 bungee_01: the duel"
	moment "$dir/moments/ending" ending.txt end "600 end: the ending scene"
	moment "$dir/moments/editor" editor_edit.txt scrapTown "282 editor: its windows, the hero's start" \
		"319 editor: the New window" "654 editor: the trigger kinds" "669 editor: a trigger's properties" \
		"717 editor: the Save Level menu" "752 editor: a file dialog"
	run "$dir/catalogue" "$SCREENS/catalogue.txt"
	local community=0
	if [ "$COMMUNITY" = 1 ] && start_servers "$dir"; then
		run "$dir/community" "$SCREENS/community.txt"
		stop_servers
		community=1
	fi
	sheet "$LANG_CODE" "$community"
}

# The contact sheet of a language: every road's screenshots in road order, a missing screenshot
# shown as an empty tile with its label.
sheet() {
	local lang="$1" community="$2" dir="$OUT/$1" list="$OUT/$1/sheet.list" labels road title
	: > "$list"
	for road in menus play levels moments catalogue community; do
		[ -d "$dir/$road" ] || continue
		while IFS= read -r labels; do
			awk -F '\t' -v d="$(dirname "$labels")/shots" '{printf "%s/%s\t%s\n", d, $1, $2}' "$labels" >> "$list"
		done < <(find "$dir/$road" -name labels | sort)
	done
	title="Marrowick screens, language $lang"
	[ "$community" = 1 ] || title="$title (community screens left out)"
	"$SHEET" --out "$OUT/screens-$lang.png" --columns 8 --half --title "$title" "$list" ||
		echo "screens.sh: screens-$lang.png shows missing screenshots (red labels)" >&2
	echo "screens.sh: $OUT/screens-$lang.png"
}

if [ "$COMMUNITY" = 1 ]; then
	servers_built || COMMUNITY=0
fi
for lang in $LANGS; do
	language "$lang"
done
