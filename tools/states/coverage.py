#!/usr/bin/env python3
"""The lines and branches of the actors and the level's core that no sample runs.

Plays every sample as tools/states/report.py plays them (the same list, the same runner) on the
coverage build (`make build-coverage`: build/coverage, whose Src/AI and Src/Game count each line
and branch with gcov), reads the counts through gcovr and prints, per class, the lines no sample
runs and the branches no sample takes, each with its reason where one is known, and the figures:
lines and branches of Src/AI and of Src/Game that the samples run.

The reasons come from the files of tools/states/lines/ (found by reading the game and the levels) and from
what the state report knows: a class no shipped level places, or places for two heroes only or at
another difficulty only, and a state tools/states/reasons.txt says no player meets. A line or
branch with neither a sample nor a reason is one a player can meet that no sample plays.

Run it after `make build-coverage` (or all at once: `make coverage`):
    python3 tools/states/coverage.py [--jobs 3] [--out FILE] [--save FILE] [--load FILE]
It exits with 1 when a sample could not be played, when a reason covers a line a sample runs now
(or a branch every sample path takes), or when a reason matches nothing.
"""

import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402  (the samples, their runner and the class table)

ROOT = report.ROOT
FOLDERS = ("Src/AI/", "Src/Game/")
REASONS = os.path.join(ROOT, "tools", "states", "lines")


# ------------------------------------------------------------------------------------------------
# Functions and their classes


def outside_templates(name):
    """(index, character) of each character of the name outside template arguments ("<...>"); the
    "<" of "operator<" and "operator<<" is a name's, not an argument list's."""
    depth = 0
    for i, c in enumerate(name):
        if c == "<" and not name[:i].endswith(("operator", "operator<")):
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            yield i, c


def function_key(name):
    """The qualified name of a function as gcov names it, without its parameters, its return type
    (a template's), a lambda's part or the anonymous namespace:
    "CDuzi::Update(CStateMachine*)" -> "CDuzi::Update"."""
    name = name.replace("(anonymous namespace)::", "")
    # A lambda's name ("F(int)::{lambda(float)#1}::operator()") ends at its function's "(".
    for i, c in outside_templates(name):
        if c == "(" and not (name[:i].endswith("operator") and name[i:i + 2] == "()"):
            name = name[:i]
            break
    name = name.strip()
    spaces = [i for i, c in outside_templates(name) if c == " " and not name[:i].endswith("operator")]
    return name[spaces[-1] + 1:] if spaces else name


def split_key(key):
    """(class or namespace, function name) of a function key; class "" for a free function."""
    colons = [i for i, c in outside_templates(key) if c == ":" and key[i:i + 2] == "::"]
    if not colons:
        return "", key
    return key[:colons[-1]], key[colons[-1] + 2:]


# ------------------------------------------------------------------------------------------------
# The counts


class Line:
    __slots__ = ("number", "count", "branches", "taken", "function")

    def __init__(self, number, count, branches, taken):
        self.number = number
        self.count = count          # times run
        self.branches = branches    # branches gcov counts on the line (throw branches left out)
        self.taken = taken          # of those, the ones a run took
        self.function = None        # its function's key


class Source:
    def __init__(self, path):
        self.path = path            # relative to the tree's root
        self.lines = {}             # number -> Line (the lines that compile to code)
        self.functions = []         # (first line, key), sorted
        self.text = []

    def owner(self, number):
        """The key of the function the line lies in: the last one starting at or before it."""
        key = None
        for first, name in self.functions:
            if first > number:
                break
            key = name
        return key


def run_gcovr(build, out):
    args = ["gcovr", "--root", ROOT, "--object-directory", build,
            "--exclude-throw-branches", "--exclude-unreachable-branches", "-j", "3", "--json", out]
    for folder in FOLDERS:
        args += ["--filter", re.escape(os.path.join(ROOT, folder))]
    args.append(build)
    subprocess.run(args, check=True, cwd=ROOT)


def read_counts(data):
    sources = {}
    for entry in data["files"]:
        path = os.path.relpath(os.path.join(ROOT, entry["file"]), ROOT)
        if not path.startswith(FOLDERS):
            continue
        source = Source(path)
        for line in entry["lines"]:
            if line.get("gcovr/noncode") or line.get("gcovr/excluded"):
                continue
            branches = [b for b in line["branches"] if not b.get("throw")]
            source.lines[line["line_number"]] = Line(line["line_number"], line["count"], len(branches),
                                                     sum(1 for b in branches if b["count"] > 0))
        # gcov names a function once per name; an inline function of a header has the same line
        # in every unit that compiles it.
        starts = {}
        for function in entry["functions"]:
            starts.setdefault(function["lineno"], function_key(function["name"]))
        source.functions = sorted(starts.items())
        full = os.path.join(ROOT, path)
        source.text = open(full, encoding="utf-8", errors="replace").read().split("\n") if os.path.exists(full) else []
        for line in source.lines.values():
            line.function = source.owner(line.number)
        sources[path] = source
    return sources


def figures(sources, folder):
    lines = [l for s in sources.values() if s.path.startswith(folder) for l in s.lines.values()]
    run = sum(1 for l in lines if l.count > 0)
    branches = sum(l.branches for l in lines)
    taken = sum(l.taken for l in lines)
    return run, len(lines), taken, branches


def percent(part, whole):
    return "%.1f%%" % (100.0 * part / whole) if whole else "-"


# ------------------------------------------------------------------------------------------------
# The reasons


class Reason:
    def __init__(self, scope, text, why, origin):
        self.scope = scope    # a file ("Src/AI/CDuzi.cpp"), a function ("CDuzi::Update", "Src/AI/CDuzi.cpp:OtherHero")
        #                       or a class ("CDuzi::*")
        self.text = text      # a short text of the line it starts at, or None for the whole scope
        self.why = why
        self.origin = origin  # "lines.txt:12", or what the state report knows


REASON_LINE = re.compile(r"^(\S+)\s+(?:(`[^`]+`|\.\.\.)\s+)?(\S.*)$")
REST = "..."  # in place of a line's text: whatever of the scope no sample runs


def reason_files(path):
    """The reasons files: the one named, or every .txt of the folder named, by name."""
    if os.path.isdir(path):
        return [os.path.join(path, name) for name in sorted(os.listdir(path)) if name.endswith(".txt")]
    return [path]


def read_reasons(path, problems):
    """The reasons of a file or a folder of files, in order: where two cover one line, the first holds."""
    reasons = []
    for one in reason_files(path):
        reasons += read_reason_file(one, problems)
    return reasons


def read_reason_file(path, problems):
    reasons = []
    for number, text in enumerate(open(path, encoding="utf-8"), 1):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        match = REASON_LINE.match(text)
        if not match:
            problems.append("%s:%d: not SCOPE [`TEXT`] REASON" % (os.path.basename(path), number))
            continue
        text = match.group(2)
        reasons.append(Reason(match.group(1), text.strip("`") if text and text != REST else text, match.group(3),
                              "%s:%d" % (os.path.basename(path), number)))
    return reasons


def in_scope(scope, source, key):
    if "/" in scope:
        # A file, or a function of that file ("Src/AI/CDuzi.cpp:OtherHero").
        path, _, function = scope.partition(":")
        return source.path == path and (not function or in_scope(function, source, key))
    if scope.startswith("*::"):
        # The function of that name of every class ("*::LoadRes").
        return key is not None and split_key(key)[1] == scope[3:] and split_key(key)[0] != ""
    if scope.endswith("::*"):
        return key is not None and (key == scope[:-3] or split_key(key)[0] == scope[:-3]
                                    or split_key(key)[0].startswith(scope[:-1]))
    return key == scope


def scope_lines(reason, sources):
    """(source, [numbers of the lines of the scope that compile to code])."""
    found = []
    for source in sources.values():
        if "/" in reason.scope and source.path != reason.scope.partition(":")[0]:
            continue
        numbers = [n for n, l in sorted(source.lines.items()) if in_scope(reason.scope, source, l.function)]
        if numbers:
            found.append((source, numbers))
    return found


def covers_from(source, number):
    """What a reason keyed by the line `number` covers: the line if no sample runs it, else its
    branches no sample takes; and the lines no sample runs straight after it in its function (the
    body of the branch not taken), up to the next line a sample runs."""
    items = []
    key = source.owner(number)
    line = source.lines.get(number)
    if line is not None:
        if line.count == 0:
            items.append(("line", number))
        elif line.taken < line.branches:
            items.append(("branch", number))
    n = number + 1
    last = max(source.lines) if source.lines else 0
    while n <= last:
        if source.owner(n) != key:
            break
        following = source.lines.get(n)
        if following is not None:
            if following.count > 0:
                break
            items.append(("line", n))
        n += 1
    return items


def apply_reasons(reasons, sources, given, problems):
    """Gives each line or branch a reason covers that reason (the first one that covers it)."""
    for reason in reasons:
        found = scope_lines(reason, sources)
        if not found:
            problems.append("%s: %s: no function or file of Src/AI or Src/Game has that name"
                            % (reason.origin, reason.scope))
            continue
        if reason.text == REST:
            # Every line of the scope, not only up to the first one left unrun.
            if not any([cover_unrun(source, n, reason, given) for source, numbers in found for n in numbers]):
                problems.append("%s: %s ...: stale: a sample runs every line and branch of it" % (reason.origin, reason.scope))
            continue
        if reason.text is None:
            for source, numbers in found:
                ran = [n for n in numbers if source.lines[n].count > 0]
                if ran:
                    problems.append("%s: %s: stale: a sample runs %s:%d" % (reason.origin, reason.scope, source.path, ran[0]))
                    break
            else:
                for source, numbers in found:
                    for n in numbers:
                        given.setdefault((source.path, "line", n), reason)
            continue
        matched = False
        for source, numbers in found:
            first, last = numbers[0], numbers[-1]
            whole_file = "/" in reason.scope and ":" not in reason.scope
            if whole_file:
                first, last = 1, len(source.text)
            else:
                # The function's own lines, its signature and braces included.
                while first > 1 and source.owner(first - 1) == source.owner(numbers[0]) and (first - 1) not in source.lines:
                    first -= 1
            for n in range(first, last + 1):
                if n > len(source.text) or reason.text not in source.text[n - 1]:
                    continue
                if not whole_file and not in_scope(reason.scope, source, source.owner(n)):
                    continue
                matched = True
                items = covers_from(source, n)
                if not items:
                    problems.append("%s: %s `%s`: stale: a sample runs %s:%d and takes its every branch"
                                    % (reason.origin, reason.scope, reason.text, source.path, n))
                for kind, number in items:
                    given.setdefault((source.path, kind, number), reason)
        if not matched:
            problems.append("%s: %s: no line holds `%s`" % (reason.origin, reason.scope, reason.text))


def known_reasons(rows, levels_played):
    """The reasons the state report knows, as reasons for whole classes: an actor class and its
    states where no record a player meets wakes it, and a state reasons.txt gives a reason."""
    by_id = {row.id: row for row in rows}
    state_reasons = report.read_reasons()
    why_class = {}
    for row in rows:
        why_class[row.id] = report.reason_for(row, None, by_id, levels_played, {})
    # A class or state's code is out of reach only where every class row naming it is.
    names = collections.defaultdict(list)   # C++ class -> [(row, state or None)]
    for row in rows:
        names[row.actor].append((row, None))
        for state in row.states:
            names[state].append((row, state))
    reasons = []
    for name, users in sorted(names.items()):
        whys = []
        for row, state in users:
            why = why_class[row.id]
            if why is None or why.startswith("a level no sample plays"):
                if state is None or (row.id, state) not in state_reasons and (row.id, "*") not in state_reasons:
                    whys = None
                    break
                why = (state_reasons.get((row.id, state)) or state_reasons[(row.id, "*")])[0]
            whys.append("%d %s: %s" % (row.id, row.actor, why))
        if whys:
            reasons.append(Reason(name + "::*", None, "; ".join(sorted(set(whys))), "the state report"))
    return reasons


def cover_unrun(source, number, reason, given):
    """Gives the line the reason if no sample runs it, else its branches if a sample leaves one
    untaken; whether there was either."""
    line = source.lines[number]
    if line.count == 0:
        given.setdefault((source.path, "line", number), reason)
    elif line.taken < line.branches:
        given.setdefault((source.path, "branch", number), reason)
    else:
        return False
    return True


def apply_known(reasons, sources, given):
    for reason in reasons:
        for source, numbers in scope_lines(reason, sources):
            for n in numbers:
                cover_unrun(source, n, reason, given)


# ------------------------------------------------------------------------------------------------
# The report


def ranges(numbers):
    numbers = sorted(numbers)
    out = []
    start = prev = None
    for n in numbers:
        if prev is not None and n == prev + 1:
            prev = n
            continue
        if start is not None:
            out.append(str(start) if start == prev else "%d-%d" % (start, prev))
        start = prev = n
    if start is not None:
        out.append(str(start) if start == prev else "%d-%d" % (start, prev))
    return ", ".join(out)


def unrun_items(sources):
    """Every line no sample runs and every run line with a branch no sample takes."""
    for source in sources.values():
        for n, line in sorted(source.lines.items()):
            if line.count == 0:
                yield source, "line", line
            elif line.taken < line.branches:
                yield source, "branch", line


def group_name(source, key, actor_of):
    """An actor class's states under the class; any other class by itself; a free function under
    its file."""
    if key:
        owner, _ = split_key(key)
        if owner:
            return actor_of.get(owner, owner)
    return source.path


def describe(items):
    lines = [l.number for _, kind, l in items if kind == "line"]
    branches = [l for _, kind, l in items if kind == "branch"]
    parts = []
    if lines:
        parts.append("lines " + ranges(lines))
    if branches:
        parts.append("branches not taken at " + ", ".join(
            "%d (%d of %d)" % (l.number, l.branches - l.taken, l.branches) for l in branches))
    return "; ".join(parts)


def build_report(sources, given, rows):
    actor_of = {}
    for row in rows:
        for state in row.own:
            actor_of.setdefault(state, row.actor)
    for row in rows:
        for state in row.launched:
            actor_of.setdefault(state, row.actor)
    groups = collections.OrderedDict()
    for source, kind, line in unrun_items(sources):
        reason = given.get((source.path, kind, line.number))
        name = group_name(source, line.function, actor_of)
        groups.setdefault(name, collections.OrderedDict()).setdefault(
            (source.path, line.function or "-", reason), []).append((source, kind, line))
    placed = collections.defaultdict(list)
    for row in rows:
        where = ", ".join("%s %d" % kv for kv in row.placed.items()) or (
            "launched by " + ", ".join(map(str, row.by)) if row.by else "no level")
        placed[row.actor].append("%d: %s" % (row.id, where))
    out = []
    open_lines = []
    for name in sorted(groups, key=lambda g: (g.lower(), g)):
        entries = groups[name]
        out.append("## %s" % name + (" (class %s)" % "; ".join(placed[name]) if name in placed else ""))
        for (path, key, reason), items in entries.items():
            why = reason.why if reason else "NO REASON: a player may meet it and no sample plays it"
            text = "- %s %s: %s: %s" % (path, key, describe(items), why)
            out.append(text)
            if not reason:
                open_lines.append("- %s%s %s: %s" % ("" if name == path else name + " ", path, key, describe(items)))
        out.append("")
    return out, open_lines


def save(path, data, rows, samples, levels_played):
    json.dump({"gcovr": data,
               "rows": [{"id": r.id, "actor": r.actor, "own": r.own, "launched": r.launched, "by": r.by}
                        for r in rows],
               "samples": [[s.name, s.note] for s in samples],
               "levels_played": sorted(levels_played)}, open(path, "w", encoding="utf-8"))


def load(path):
    saved = json.load(open(path, encoding="utf-8"))
    rows = [report.ClassRow(r["id"], r["actor"], r["own"], r["launched"], r["by"]) for r in saved["rows"]]
    samples = []
    for name, note in saved["samples"]:
        sample = report.Sample(name, name)
        sample.note = note
        sample.code = 0
        samples.append(sample)
    return saved["gcovr"], rows, samples, set(saved["levels_played"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    report.add_run_options(parser, "coverage")
    parser.add_argument("--out", help="also write the report to this file")
    parser.add_argument("--save", help="keep the run's counts and class table in this file")
    parser.add_argument("--load", help="report on the counts a run saved (--save) without playing")
    parser.add_argument("--reasons", default=REASONS, help="the reasons: a file, or a folder of .txt files read by name (default: tools/states/lines)")
    options = parser.parse_args()

    problems = []
    started = time.time()
    bundle = options.data or os.path.join(options.build, "bundle")
    skipped = []
    if options.load:
        data, rows, samples, levels_played = load(options.load)
    else:
        program = os.path.join(options.build, "marrowick")
        if not os.access(program, os.X_OK):
            sys.exit("coverage.py: no program %s (make build-coverage first)" % program)
        for counts in glob.glob(os.path.join(options.build, "**", "*.gcda"), recursive=True):
            os.remove(counts)
        samples, skipped = report.choose_samples(options)
        rows = report.play_samples(samples, program, bundle, options, problems)
        if not rows:
            sys.exit("coverage.py: no sample wrote its states")
        levels_played = {level for s in samples for _, level, _, _, _ in s.entered}
        counts = os.path.join(options.build, "coverage.json")
        run_gcovr(options.build, counts)
        data = json.load(open(counts, encoding="utf-8"))
        if options.save:
            save(options.save, data, rows, samples, levels_played)
    report.place_classes(rows, bundle)

    sources = read_counts(data)
    given = {}
    apply_reasons(read_reasons(options.reasons, problems), sources, given, problems)
    apply_known(known_reasons(rows, levels_played), sources, given)
    body, open_lines = build_report(sources, given, rows)

    out = ["# The lines and branches the samples run", ""] + report.played(samples, skipped)
    out.append("Difficulty: %s, one hero." % report.DIFFICULTY_NAMES[report.PLAYED_DIFFICULTY])
    out.append("")
    for folder in FOLDERS:
        run, lines, taken, branches = figures(sources, folder)
        out.append("%s: lines run %d / %d (%s), branches taken %d / %d (%s)" % (
            folder.rstrip("/"), run, lines, percent(run, lines), taken, branches, percent(taken, branches)))
    items = list(unrun_items(sources))
    explained = sum(1 for source, kind, line in items if (source.path, kind, line.number) in given)
    out.append("Lines not run and lines with a branch not taken: %d; with a reason %d; with neither a sample "
               "nor a reason %d." % (len(items), explained, len(items) - explained))
    if not options.load:
        out.append("Played and counted in %d s." % (time.time() - started))
    out.append("")
    out += body
    out += ["## With neither a sample nor a reason", ""] + (open_lines or ["- none"])
    return report.finish(out, problems, samples, options.out)


if __name__ == "__main__":
    sys.exit(main())
