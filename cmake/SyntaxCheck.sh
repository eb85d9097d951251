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
# skips the check of every source that passed before and pays only for the preprocessing. A
# source whose key cannot be made (its preprocessing fails, say) is checked every time. The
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

# The key's text: the compiler's version, the compile's arguments and the preprocessed source,
# with the checkout's folder taken out as plain text, whatever characters its path holds. Any
# step that fails fails the whole.
key_text() {
  (
    "${args[0]}" -dumpfullversion || "${args[0]}" --version || exit 1
    printf '%s\n' "${args[@]}"
    "${args[@]}" -E || exit 1
  ) 2>/dev/null | MW_SYNTAX_CHECK_ROOT="$root" awk '
    BEGIN { root = ENVIRON["MW_SYNTAX_CHECK_ROOT"]; n = length(root) }
    {
      rest = $0; out = ""
      while (n && (at = index(rest, root)) > 0) {
        out = out substr(rest, 1, at - 1)
        rest = substr(rest, at + n)
      }
      print out rest
    }'
}
# A key that cannot be made is no key: the source is checked, and no mark is left for it.
key=
if sum="$(key_text | sha256sum)" && [[ "$sum" =~ ^([0-9a-f]{64}) ]]; then
  key="${BASH_REMATCH[1]}"
fi

if [ -n "$key" ] && [ -e "$cache/$key" ]; then
  touch "$cache/$key"
else
  if ! "${args[@]}" -fsyntax-only; then
    echo "this test source does not compile alone: include what it uses" >&2
    exit 1
  fi
  [ -z "$key" ] || { mkdir -p "$cache" && : >"$cache/$key"; }
  # Now and then the marks not met for two months go.
  ((RANDOM % 64)) || find "$cache" -type f -mtime +60 -delete 2>/dev/null
fi
[ -z "$object" ] || : >"$object"
