#!/usr/bin/env bash
# The compiler launcher of the test programs' sources checked alone (tests/CMakeLists.txt): the
# programs build their sources a few at a time as one, and a source that leans on what another
# of its batch includes builds there but not alone. This runs the compile it is given as a
# syntax check only (-fsyntax-only: parsed and checked, no code made) and leaves the empty
# object and the dependency file the build expects, so the build checks a source again only when
# it or a header it includes changes.
#
# A source that passed is remembered by the hash of its preprocessed text, the compile's flags and
# the compiler's version, with this checkout's folder taken out, so a new clone's build (CI's)
# skips the check of every source that passed before and pays only for the preprocessing. The
# marks are empty files in MW_SYNTAX_CHECK_CACHE, by default ~/.cache/marrowick-syntax-check;
# clearing it only costs the next build the checks.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
object=
args=()
while (($#)); do
  if [ "$1" = -o ] && (($# > 1)); then
    object="$2"
    shift 2
    continue
  fi
  args+=("$1")
  shift
done

cache="${MW_SYNTAX_CHECK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrowick-syntax-check}"
key="$({
  "${args[0]}" -dumpfullversion
  printf '%s\n' "${args[@]}"
  "${args[@]}" -E
} 2>/dev/null | sed "s|$root||g" | sha256sum)"
key="${key%% *}"

if [ -e "$cache/$key" ]; then
  touch "$cache/$key"
else
  if ! "${args[@]}" -fsyntax-only; then
    echo "this test source does not compile alone: include what it uses" >&2
    exit 1
  fi
  mkdir -p "$cache" && : >"$cache/$key"
  # Now and then the marks not met for two months go.
  ((RANDOM % 64)) || find "$cache" -type f -mtime +60 -delete 2>/dev/null
fi
[ -z "$object" ] || : >"$object"
