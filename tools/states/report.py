#!/usr/bin/env python3
"""The actor states the samples play.

Plays every sample (the level samples of tests/level/LevelRunTests.cpp's table with their levels,
the other scripts of samples/demo, the whole game's script) on the release build with --states,
and prints a table, one row per actor class: its class id and class, the shipped levels that place
it, the states it has, the states the samples enter (and which samples enter them) and the states
no sample enters, each with its reason where one is known. The reasons come from the level files
(a class no level places, placed for two heroes only or at another difficulty only, a level no
sample plays) and from tools/states/reasons.txt, which holds the reasons found by reading the game
(a shared state only another class reaches, a state no shipped level can reach, ...). A state without a reason is one a player meets that no sample enters.

Run it by hand after `make build-release`:
    python3 tools/states/report.py [--jobs 3] [--out FILE] [--keep DIR] [--only SAMPLE ...]
It exits with 1 when the game entered a state its class does not list (ActorStateTable.cpp is
then behind the code), when a reason names a state that is entered or that the class lacks, or
when a sample could not be played.
"""

import argparse
import collections
import concurrent.futures
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(ROOT, "samples", "demo")

# The difficulty every sample plays at: a fresh save's and the whole game's (normal).
PLAYED_DIFFICULTY = 1
DIFFICULTY_NAMES = ["easy", "normal", "hard", "original"]

# Slots of an actor record (Src/Game/ActorRecord.h).
CLASS_ID, POSX, POSY, EX_FLAGS = 0, 2, 3, 5
RECORD_SIZE = 128

# Samples the tool does not play, and why.
NOT_PLAYED = {
    "catalogue_road.txt": "its services are a stand-in inside the test program (without one the catalogue asks "
                          "its built-in addresses); its road never leaves the menus and the catalogue",
}

# The second runs of a pair: each plays on what the first run saved (the editor's files, or the
# save folder of a session), so it runs after it.
SECOND_RUNS = {"editor_reload.txt": ("editor_edit.txt", "scrapTown"), "progress_read.txt": ("progress_save.txt", None),
               "progress_replay.txt": ("progress_save.txt", None), "progress_anew.txt": ("progress_save.txt", None)}

# The samples that play against the community's stand-in servers (docs/online.md).
COMMUNITY_ACCOUNTS = ["amy:secret", "bob:secret", "amy+bob"]
CHAT_ACCOUNTS = ["amy:secret", "bob:secret"]


class Sample:
    def __init__(self, name, script, level=None, community=False, after=None):
        self.name = name            # how the table names it: the script's file name
        self.script = script        # its path
        self.level = level          # --level, or None to start at the start screens
        self.community = community  # needs the stand-in servers
        self.after = after          # the sample whose saved files it plays (SECOND_RUNS)
        self.entered = []           # (frame, level, class id, actor class, state)
        self.levels = set()
        self.code = None
        self.note = ""


# ------------------------------------------------------------------------------------------------
# The samples


def level_samples(text=None):
    """The level samples of tests/level/LevelRunTests.cpp's table: (level, script) in its order. An
    entry may break its line after its name or its level."""
    if text is None:
        text = open(os.path.join(ROOT, "tests", "level", "LevelRunTests.cpp"), encoding="utf-8").read()
    table = text[text.index("const SSample kSamples[]"):]
    return re.findall(r'\{"[A-Z]\w*",\s*"(\w+)",\s*"(\w+\.txt)",', table)


def documented_levels():
    """The level each other sample is documented to start in (docs/*.md: `--level L ... --input
    samples/demo/S`)."""
    levels = {}
    for page in sorted(glob.glob(os.path.join(ROOT, "docs", "*.md"))) + [os.path.join(ROOT, "README.md")]:
        for level, script in re.findall(r"--level (\S+)[^\n\"]*?--input samples/demo/([\w.]+)", open(page, encoding="utf-8").read()):
            levels.setdefault(script, level)
    return levels


def all_samples():
    samples = []
    table = level_samples()
    for level, script in table:
        samples.append(Sample(script, os.path.join(DEMO, script), level))
    in_table = {script for _, script in table}
    documented = documented_levels()
    firsts = {}
    for path in sorted(glob.glob(os.path.join(DEMO, "*.txt"))):
        script = os.path.basename(path)
        if script in in_table:
            continue
        if script in SECOND_RUNS or script in NOT_PLAYED:
            continue  # a second run after its first, below
        sample = Sample(script, path, documented.get(script),
                        community=script.startswith("community_") and script != "community_road.txt")
        firsts[script] = sample
        samples.append(sample)
    for script, (first, level) in sorted(SECOND_RUNS.items()):
        path = os.path.join(DEMO, script)
        if first in firsts and os.path.exists(path):
            samples.append(Sample(script, path, level, after=firsts[first]))
    return samples


# ------------------------------------------------------------------------------------------------
# Playing


class Servers:
    """servicesd and chatd of the test build, on free ports, for one community sample."""

    def __init__(self, tests, folder):
        self.procs = []
        self.config = os.path.join(folder, "community.conf")
        self.tests = tests
        self.folder = folder

    def _start(self, args, log, pattern):
        out = open(log, "w")
        proc = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.procs.append(proc)
        while True:
            try:
                proc.wait(timeout=0.1)
                break
            except subprocess.TimeoutExpired:
                pass
            match = re.search(pattern, open(log, encoding="utf-8", errors="replace").read(), re.M)
            if match:
                return match
        match = re.search(pattern, open(log, encoding="utf-8", errors="replace").read(), re.M)
        if not match:
            raise RuntimeError("%s did not start (see %s)" % (os.path.basename(args[0]), log))
        return match

    def __enter__(self):
        try:
            url = self._start([os.path.join(self.tests, "servicesd"), "0"] + COMMUNITY_ACCOUNTS,
                              os.path.join(self.folder, "servicesd.log"),
                              r"^servicesd: serving (http://\S+)$").group(1)
            self._start([os.path.join(self.tests, "chatd"), self.config, "--services", url] + CHAT_ACCOUNTS,
                        os.path.join(self.folder, "chatd.log"), r"^chatd: serving")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *unused):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []


def reload_bundle(bundle, saves, folder):
    """A copy of the bundle whose scrapTown files are the ones the editor saved into `saves`, its
    level table naming them (docs/level-editor.md)."""
    copy = os.path.join(folder, "app")
    shutil.copytree(bundle, copy, symlinks=True)
    target = os.path.join(copy, "data", "levels", "scrapTown")
    files = {}
    for key, pattern in (("phy_map", "*_phy_saved.bin"), ("trigger", "*_trigger_saved.xml"), ("actor", "*_actor_saved.xml")):
        found = sorted(glob.glob(os.path.join(saves, pattern)))
        if not found:
            raise RuntimeError("the editor's sample saved no %s" % pattern)
        shutil.copy(found[0], target)
        files[key] = "data/levels/scrapTown/" + os.path.basename(found[0])
    table = os.path.join(copy, "data", "level_config.lua")
    text = open(table, encoding="utf-8").read()
    at = text.index('en_name = "scrapTown"')
    named = ", ".join('%s = "%s"' % item for item in sorted(files.items()))
    text = text[:at] + named + ", " + text[at:]
    open(table, "w", encoding="utf-8").write(text)
    return copy


def play(sample, program, bundle, tests, work, timeout):
    folder = os.path.join(work, sample.name[:-4])
    os.makedirs(folder, exist_ok=True)
    record = os.path.join(folder, "states.txt")
    args = [program, "--headless", "--fixed-step", "--lang", "en", "--save-dir", os.path.join(folder, "save"),
            "--states", record, "--screenshot-dir", os.path.join(folder, "shots"), "--input", sample.script]
    if sample.level:
        args += ["--level", sample.level]
    saved = os.path.join(DEMO, "saved", sample.name[:-4])
    if os.path.isdir(saved):
        # A sample with a saved game of its own starts on a copy of it (as level_run_tests does).
        shutil.rmtree(os.path.join(folder, "save"), ignore_errors=True)
        shutil.copytree(saved, os.path.join(folder, "save"))
    if sample.after:
        saves = os.path.join(work, sample.after.name[:-4], "save")
        if sample.name == "editor_reload.txt":
            bundle = reload_bundle(bundle, saves, folder)
        else:
            # The next session of the same player: the first run's save folder, as it left it.
            shutil.rmtree(os.path.join(folder, "save"), ignore_errors=True)
            shutil.copytree(saves, os.path.join(folder, "save"))
    args += ["--data", bundle]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    with open(os.path.join(folder, "run.log"), "w") as log:
        if sample.community:
            with Servers(tests, folder) as servers:
                env["MARROWICK_COMMUNITY_CONFIG"] = servers.config
                sample.code = subprocess.call(args, stdout=log, stderr=subprocess.STDOUT, env=env, timeout=timeout)
        else:
            sample.code = subprocess.call(args, stdout=log, stderr=subprocess.STDOUT, env=env, timeout=timeout)
    return read_record(record)


# ------------------------------------------------------------------------------------------------
# Records and level files


class ClassRow:
    def __init__(self, class_id, actor, states, launched, by):
        self.id = class_id
        self.actor = actor
        self.own = states
        self.launched = launched
        self.by = by
        self.states = states + [s for s in launched if s not in states]
        self.placed = collections.Counter()      # level -> count of records
        self.activatable = collections.Counter()  # level -> records a single hero at normal wakes
        self.filters = set()                      # why a record never wakes: "two heroes", "difficulty"
        self.entered = collections.OrderedDict()  # state -> [sample names]


def read_record(path):
    classes, entered = [], []
    if not os.path.exists(path):
        return classes, entered
    for line in open(path, encoding="utf-8"):
        words = line.split()
        if words[:1] == ["class"]:
            states = words[words.index("states") + 1:words.index("launched")]
            launched = words[words.index("launched") + 1:words.index("by")]
            by = words[words.index("by") + 1:]
            classes.append(ClassRow(int(words[1]), words[2], [s for s in states if s != "-"],
                                    [s for s in launched if s != "-"], [int(b) for b in by if b != "-"]))
        elif words[:1] == ["entered"] and len(words) == 6:
            entered.append((int(words[1]), words[2], int(words[3]), words[4], words[5]))
    return classes, entered


def level_table(bundle):
    """(name, actors file) of each level of the bundle's level table, in its order."""
    text = open(os.path.join(bundle, "data", "level_config.lua"), encoding="utf-8").read()
    levels = []
    for match in re.finditer(r'Level\s*\{(.*?)\n\t\}', text, re.S):
        body = match.group(1)
        name = re.search(r'en_name\s*=\s*"@?([^"]+)"', body)
        if not name:
            continue
        actor = re.search(r'\bactor\s*=\s*"([^"]+)"', body)
        path = actor.group(1) if actor else "data/levels/%s/%s_actor.bin" % (name.group(1), name.group(1))
        levels.append((name.group(1), path))
    return levels


def actor_records(path):
    """The records of a binary actors file (Src/GameState/ActorsFile.h): slots not given keep the
    values of the records before them."""
    data = open(path, "rb").read()
    record = [-1] * RECORD_SIZE
    at = 0
    while at < len(data):
        n = data[at]
        at += 1
        if n > RECORD_SIZE - 1 or at + 2 * n > len(data):
            raise RuntimeError("%s: a damaged record at byte %d" % (path, at - 1))
        record[:n] = struct.unpack_from("<%dh" % n, data, at)
        at += 2 * n
        yield list(record)


def wakes(flags, players=1, difficulty=PLAYED_DIFFICULTY):
    """GSLevel::CheckFlagCanActivateActor: whether a record with these flags wakes."""
    flags &= 0xFFFF
    if players <= (flags & 15):
        return False, "two heroes"
    mask = (flags & 0xF0) or 0xF0
    if not mask & (0x10 << difficulty):
        return False, "difficulty %s" % "/".join(DIFFICULTY_NAMES[d] for d in range(4) if mask & (0x10 << d))
    return True, ""


# ------------------------------------------------------------------------------------------------
# The table


def read_reasons():
    reasons = {}
    path = os.path.join(ROOT, "tools", "states", "reasons.txt")
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        class_id, state, text = line.split(None, 2)
        reasons[(int(class_id), state)] = (text, number)
    return reasons


def short(names, limit=3):
    names = [n[:-4] if n.endswith(".txt") else n for n in names]
    return ", ".join(names[:limit]) + (" +%d" % (len(names) - limit) if len(names) > limit else "")


def build_table(rows, samples, levels_played, reasons, problems):
    by_id = {row.id: row for row in rows}
    # Entered states per class, from every sample.
    unattributed = collections.defaultdict(set)
    for sample in samples:
        for frame, level, class_id, actor, state in sample.entered:
            row = by_id.get(class_id)
            if class_id == 0:
                # An actor of no class that no owner names: the class whose launched actors run
                # this state, when exactly one does, or exactly one of those the level wakes.
                owners = [r for r in rows if state in r.launched]
                if len(owners) > 1:
                    owners = [r for r in owners if r.activatable[level]]
                row = owners[0] if len(owners) == 1 else None
                if not row:
                    unattributed["%s %s" % (actor, state)].add(sample.name)
                    continue
            if not row:
                problems.append("%s: class %d (%s) entered %s, and the table has no class %d"
                                % (sample.name, class_id, actor, state, class_id))
                continue
            if state not in row.states:
                problems.append("%s: class %d (%s, actor %s) entered %s, which its row does not list"
                                % (sample.name, class_id, row.actor, actor, state))
            names = row.entered.setdefault(state, [])
            if sample.name not in names:
                names.append(sample.name)

    for (class_id, state), (text, number) in sorted(reasons.items()):
        row = by_id.get(class_id)
        if not row or (state != "*" and state not in row.states):
            problems.append("reasons.txt:%d: class %d has no state %s" % (number, class_id, state))
        elif state in row.entered:
            problems.append("reasons.txt:%d: class %d's %s is entered (by %s): its reason is stale"
                            % (number, class_id, state, short(row.entered[state])))

    entered_by_state = collections.defaultdict(set)
    for row in rows:
        for state in row.entered:
            entered_by_state[state].add(row.id)

    lines = ["| id | class | levels placing it | states it has | entered (by samples) | never entered: why |",
             "|---|---|---|---|---|---|"]
    meets = []
    for row in rows:
        placed = ", ".join("%s %d" % (level, n) for level, n in row.placed.items()) or "-"
        if row.by:
            placed = (placed if row.placed else "") + ("; " if row.placed else "") + "launched by " + ", ".join(
                str(b) for b in row.by)
        never = []
        for state in row.states:
            if state in row.entered:
                continue
            why = reason_for(row, state, by_id, levels_played, reasons)
            if why is None:
                why = "a player meets it: no sample enters it"
                others = entered_by_state.get(state, set()) - {row.id}
                if others:
                    why += " (class %s enters it)" % ", ".join(str(o) for o in sorted(others))
                meets.append((row, state))
            never.append("%s: %s" % (state, why))
        entered = "; ".join("%s (%s)" % (state, short(names)) for state, names in row.entered.items())
        has = " ".join(row.own) or "-"
        if row.launched:
            has += " / launched: " + " ".join(row.launched)
        lines.append("| %d | %s | %s | %s | %s | %s |" % (row.id, row.actor, placed, has, entered or "-",
                                                           "<br>".join(never) or "-"))
    return lines, meets, unattributed


def reason_for(row, state, by_id, levels_played, reasons):
    if (row.id, state) in reasons:
        return reasons[(row.id, state)][0]
    if (row.id, "*") in reasons:
        return reasons[(row.id, "*")][0]
    # Where its actors come from: the levels placing the class, or those placing its launchers.
    sources = [row] + [by_id[b] for b in row.by if b in by_id]
    placed = collections.Counter()
    awake = collections.Counter()
    filters = set()
    for source in sources:
        placed.update(source.placed)
        awake.update(source.activatable)
        filters |= source.filters
    if not placed:
        return "no shipped level places it"
    if not awake:
        if filters == {"two heroes"}:
            return "two heroes only"
        return "placed for " + " or ".join(sorted(filters)) + " only"
    if not any(level in levels_played for level in awake):
        return "a level no sample plays (" + ", ".join(awake) + ")"
    return None


# ------------------------------------------------------------------------------------------------


def add_run_options(parser, build):
    """The options of playing the samples, shared with tools/states/coverage.py."""
    parser.add_argument("--build", default=os.path.join(ROOT, "build", build),
                        help="the build whose marrowick plays (default: build/%s)" % build)
    parser.add_argument("--data", help="the application folder (default: the build's bundle)")
    parser.add_argument("--tests", default=os.path.join(ROOT, "build", "test", "tests"),
                        help="where servicesd and chatd are (default: build/test/tests)")
    parser.add_argument("--jobs", type=int, default=3, help="samples played at once (default 3)")
    parser.add_argument("--timeout", type=int, default=3600, help="longest run of one sample, s")
    parser.add_argument("--keep", help="keep every run's files (records, logs, screenshots) here")
    parser.add_argument("--only", nargs="*", help="play only these samples (their script names)")
    parser.add_argument("--no-community", action="store_true",
                        help="leave out the samples that need the community's stand-in servers")


def choose_samples(options):
    """(samples to play, community samples left out) as the options ask."""
    samples = all_samples()
    if options.only:
        samples = [s for s in samples if s.name in options.only or s.name[:-4] in options.only]
    skipped = []
    if options.no_community or not all(os.access(os.path.join(options.tests, t), os.X_OK) for t in ("servicesd", "chatd")):
        skipped = [s for s in samples if s.community]
        samples = [s for s in samples if not s.community]
    return samples, skipped


def play_samples(samples, program, bundle, options, problems):
    """Plays the samples, `options.jobs` at a time; returns the class rows of the first record."""
    work = options.keep or tempfile.mkdtemp(prefix="mw-states-")
    os.makedirs(work, exist_ok=True)
    rows = []
    try:
        # A second run plays what its first run saved: it waits for it.
        first = [s for s in samples if not s.after]
        later = [s for s in samples if s.after]
        # The longest first, so they do not end the run alone.
        first.sort(key=lambda s: -os.path.getsize(s.script))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            for batch in (first, later):
                futures = {pool.submit(play, s, program, bundle, options.tests, work, options.timeout): s
                           for s in batch}
                for future in concurrent.futures.as_completed(futures):
                    sample = futures[future]
                    try:
                        classes, sample.entered = future.result()
                    except Exception as error:  # a run that could not even start
                        problems.append("%s: %s" % (sample.name, error))
                        continue
                    if classes and not rows:
                        rows = classes
                    if sample.code != 0:
                        sample.note = "ended with code %s" % sample.code
                    print("%s: %s played (%d states entered%s)" % (
                        os.path.basename(sys.argv[0]), sample.name, len(sample.entered),
                        ", " + sample.note if sample.note else ""), file=sys.stderr)
    finally:
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)
    return rows


def place_classes(rows, bundle):
    """Counts where the bundle's levels place each class and which records a single hero at normal
    wakes; returns the class ids the levels place that have no row (id -> level -> records)."""
    by_id = {row.id: row for row in rows}
    unknown = collections.defaultdict(collections.Counter)
    for level, path in level_table(bundle):
        for record in actor_records(os.path.join(bundle, path)):
            class_id = record[CLASS_ID]
            row = by_id.get(class_id)
            if not row:
                unknown[class_id][level] += 1
                continue
            row.placed[level] += 1
            awake, why = wakes(record[EX_FLAGS])
            if awake:
                row.activatable[level] += 1
            else:
                row.filters.add(why)
    return unknown


def played(samples, skipped):
    """The report's lines naming the samples played and those left out."""
    out = ["Samples played (%d): %s." % (len(samples), ", ".join(
        s.name + (" (" + s.note + ")" if s.note else "") for s in samples))]
    if skipped:
        out.append("Not played (no community servers): %s." % ", ".join(s.name for s in skipped))
    for script, why in sorted(NOT_PLAYED.items()):
        out.append("Not played: %s: %s." % (script, why))
    return out


def finish(out, problems, samples, path):
    """Prints the report with its problems, writes it to `path` too, and returns the exit code:
    1 on a problem or a sample that failed."""
    if problems:
        out += ["", "Problems:"] + ["- " + p for p in problems]
    text = "\n".join(out) + "\n"
    sys.stdout.write(text)
    if path:
        open(path, "w", encoding="utf-8").write(text)
    return 1 if problems or any(s.code != 0 for s in samples) else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    add_run_options(parser, "release")
    parser.add_argument("--out", help="also write the report to this file")
    options = parser.parse_args()

    program = os.path.join(options.build, "marrowick")
    bundle = options.data or os.path.join(options.build, "bundle")
    if not os.access(program, os.X_OK):
        sys.exit("report.py: no program %s (make build-release first)" % program)
    samples, skipped = choose_samples(options)
    problems = []
    rows = play_samples(samples, program, bundle, options, problems)
    if not rows:
        sys.exit("report.py: no sample wrote its states")

    unknown = place_classes(rows, bundle)
    levels_played = {level for s in samples for _, level, _, _, _ in s.entered}

    lines, meets, unattributed = build_table(rows, samples, levels_played, read_reasons(), problems)
    out = ["# The actor states the samples play", ""] + played(samples, skipped)
    out.append("Levels the samples play: %s." % ", ".join(sorted(levels_played - {"-"})))
    out.append("Difficulty: %s, one hero." % DIFFICULTY_NAMES[PLAYED_DIFFICULTY])
    out.append("")
    out += lines
    if unknown:
        out += ["", "Class ids the levels place that the game has no class for (their records are skipped): " +
                "; ".join("%d (%s)" % (i, ", ".join("%s %d" % kv for kv in c.items())) for i, c in sorted(unknown.items()))]
    if unattributed:
        out += ["", "Entered by actors of no class (no owner names one): " +
                "; ".join("%s (%s)" % (k, short(sorted(v))) for k, v in sorted(unattributed.items()))]
    out += ["", "States a player meets that no sample enters: %d." % len(meets)]
    for row, state in meets:
        out.append("- %d %s %s (placed: %s)" % (row.id, row.actor, state,
                                               ", ".join(row.activatable) or "launched by " + ", ".join(map(str, row.by))))
    return finish(out, problems, samples, options.out)


if __name__ == "__main__":
    sys.exit(main())
