#!/usr/bin/env python3
"""Composes the whole game's script from its parts.

The whole game is played by one script (samples/demo/whole_game.txt), made of parts that each
play one stretch of the game: the main menu, a level, a trophy page, the credits. A part counts
its frames from the frame its anchor first shows in the level trace (after the anchor of the
part before it), so a level's part plays the same whatever came before it, and the per-level
samples serve as parts as they are. The parts file lists them in the order the game leads
through them:

    start               | whole_game/menu.txt
    level: 1 entered    | level_life.txt
    level: trophy 1 shown | whole_game/trophy.txt

The tool runs the game (headless, fixed steps) on the script composed so far, reads the frame
each anchor shows at from the trace and composes again until every part starts where its anchor
shows. The anchors' frames of the last composition are the first guesses of the next one (read
back from the script), so that redoing one part costs about two runs of the game. A part's lines
at or after the next part's anchor are left out (a sample that plays on into the next level), and
so is every `quit` but the last part's. No part may take the game's state by a script line
(`game-over`): the whole game is won by play alone.

    tools/wholegame/compose.py [--binary build/release/marrowick] [--fresh]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(ROOT, "samples", "demo")
FRAME_MS = 1000.0 / 60.0
# How long a part may run on without reaching the next anchor (about six minutes of game time).
MAX_WAIT_FRAMES = 21600
TRACE_LINE = re.compile(r"^\[\s*(\d+) ms\] (.*)$")
PART_HEADER = re.compile(r"^# part (\d+) at frame (\d+): (.*) \| (.*)$")


class Part:
    def __init__(self, anchor, script, lines):
        self.anchor = anchor
        self.script = script
        self.lines = lines  # (frame, text) with frames counted from the anchor

    def key(self):
        return self.anchor + " | " + self.script


def held_at(lines, frame):
    """The keys a script holds when it reaches `frame`, in the order it pressed them."""
    held = []
    for at, text in lines:
        words = text.split()
        if at >= frame:
            break
        if words[0] == "key":
            if words[1] == "down" and words[2] not in held:
                held.append(words[2])
            elif words[1] == "up" and words[2] in held:
                held.remove(words[2])
    return held


def rest_of(name, lines, frame):
    """A script's lines from `frame` on, counted from there. The keys it holds then are pressed
    first; a touch it holds then stays with the part before (which let go of both where it was
    cut), so its moves and lifting are left out."""
    touching = set()
    for at, text in lines:
        words = text.split()
        if at < frame and words[0] == "touch":
            (touching.discard if words[1] == "up" else touching.add)(words[2])
    rest = [(0, "key down %s    # held on from %s" % (key, name)) for key in held_at(lines, frame)]
    for at, text in lines:
        words = text.split()
        if at < frame:
            continue
        if words[0] == "touch" and words[2] in touching:
            if words[1] != "down":
                continue
            touching.discard(words[2])
        rest.append((at - frame, text))
    return rest


def content_lines(path):
    """A file's lines that hold more than a comment: (number, line, line without its comment)."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0]
            if text.strip():
                yield number, raw, text


def read_script(name):
    lines = []
    for number, raw, text in content_lines(os.path.join(DEMO, name)):
        words = text.split()
        if not words[0].isdigit() or len(words) < 2:
            sys.exit("%s:%d: not a script line: %s" % (name, number, raw.rstrip()))
        if words[1] == "game-over":
            sys.exit("%s:%d: a part may not take the game's state ('game-over')" % (name, number))
        lines.append((int(words[0]), raw.rstrip("\n").split(None, 1)[1]))
    lines.sort(key=lambda line: line[0])  # as the game reads a script: stable, by frame
    return lines


def read_parts(path):
    parts = []
    for number, _, text in content_lines(path):
        line = text.strip()
        if "|" not in line:
            sys.exit("%s:%d: expected 'anchor | script'" % (path, number))
        anchor, script = (s.strip() for s in line.split("|", 1))
        # "script from N": the script's frame N is the anchor's frame (a level's play
        # going on after a page that held the level, such as a trophy won in it).
        m = re.match(r"^(\S+) from (\d+)$", script)
        if m:
            lines = rest_of(m.group(1), read_script(m.group(1)), int(m.group(2)))
        else:
            lines = read_script(script)
        parts.append(Part(anchor, script, lines))
    if not parts or parts[0].anchor != "start":
        sys.exit("%s: the first part must start the game ('start | ...')" % path)
    return parts


def read_guesses(path):
    """The anchors' frames the script at `path` was composed with, by part."""
    guesses = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for raw in f:
                m = PART_HEADER.match(raw.rstrip("\n"))
                if m:
                    guesses[m.group(3) + " | " + m.group(4)] = int(m.group(2))
    return guesses


def compose(parts, starts):
    """The script for the parts whose start is known; ends with a quit."""
    out = []
    last = len(parts) - 1
    latest = 0
    for i, part in enumerate(parts):
        if starts[i] is None:
            out.append("%d quit" % (max(latest, starts[i - 1]) + MAX_WAIT_FRAMES))
            break
        end = starts[i + 1] if i < last else None
        out.append("# part %d at frame %d: %s | %s" % (i, starts[i], part.anchor, part.script))
        held = {}  # what the kept lines hold at the cut: a key, a touch, the right mouse button
        tilt = None  # the last tilt the part gives after the cut
        for frame, text in part.lines:
            at = starts[i] + frame
            words = text.split("#", 1)[0].split()
            if end is not None and at >= end:
                if words[0] == "tilt":
                    tilt = " ".join(words)
                continue
            if words[0] == "quit" and i < last:
                continue
            out.append("%d %s" % (at, text))
            latest = max(latest, at)
            if words[0] in ("key", "touch") or (words[0] == "mouse" and words[1] != "move"):
                what = (words[0], words[2]) if words[0] != "mouse" else ("mouse", "right")
                if words[1] == "up":
                    held.pop(what, None)
                else:
                    held[what] = words
        # The part leaves the game as its own end would: what it holds is let go, the device
        # tilted as it left it, where the next part starts.
        for what, words in held.items() if end is not None else []:
            if what[0] == "key":
                out.append("%d key up %s" % (end, what[1]))
            elif what[0] == "touch":
                out.append("%d touch up %s %s %s" % (end, what[1], words[3], words[4]))
            else:
                out.append("%d mouse up right %s %s" % (end, words[3], words[4]))
        if tilt:
            out.append("%d %s" % (end, tilt))
    return out


def run(binary, script_lines, parts, starts, keep=None, level=None):
    """Runs the game on the script; answers the index of the first part whose anchor shows at
    another frame than its start, with that frame (None: it never showed), or len(parts) when
    every anchor shows where its part starts. The run stops at the first such anchor."""
    with tempfile.TemporaryDirectory(prefix="wholegame-") as scratch:
        tmp = keep or scratch
        if keep:
            subprocess.run(["rm", "-rf", os.path.join(keep, "docs"), os.path.join(keep, "shots")], check=True)
            os.makedirs(keep, exist_ok=True)
        script = os.path.join(tmp, "script.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(script_lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
        args = [binary, "--headless", "--fixed-step", "--lang", "en", "--save-dir", os.path.join(tmp, "docs"),
                "--input", script, "--trace", "-", "--screenshot-dir", os.path.join(tmp, "shots")]
        if level is not None:
            args += ["--level", str(level)]
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True,
                                errors="replace")
        k = 1
        tail = []
        log = open(os.path.join(tmp, "run.txt"), "w", encoding="utf-8") if keep else None
        try:
            for raw in proc.stdout:
                tail = (tail + [raw.rstrip("\n")])[-40:]
                if log:
                    log.write(raw)
                m = TRACE_LINE.match(raw)
                if m and m.group(2).startswith("level: game over"):
                    break  # every life lost: no part plays on from there
                if k == len(parts) or not m or parts[k].anchor not in m.group(2):
                    continue
                frame = int(int(m.group(1)) / FRAME_MS + 0.5)
                if starts[k] != frame:
                    return k, frame
                print("  part %2d at frame %6d: %s" % (k, frame, parts[k].anchor), file=sys.stderr)
                k += 1
                if k == len(parts) and level is not None:
                    break  # a segment ends where the next level is entered
        finally:
            if proc.poll() is None and (k < len(parts) or level is not None):
                proc.kill()
            proc.wait()
            if log:
                log.close()
        if k < len(parts):
            print("the game never showed '%s' (part %d, after %s); the run ended:\n%s"
                  % (parts[k].anchor, k, parts[k - 1].script, "\n".join(tail)), file=sys.stderr)
        return k, None


LEVEL_ENTERED = re.compile(r"^level: (\d+) entered$")


def segment_of(parts, anchor):
    """The parts of one level played from `--level`: from the part anchored at the level's
    entry up to the entry of the next level, whose part only marks where the segment ends."""
    m = LEVEL_ENTERED.match(anchor)
    first = next((i for i, p in enumerate(parts) if p.anchor == anchor), None)
    if not m or first is None:
        sys.exit("no part is anchored at '%s' (a segment starts where a level is entered)" % anchor)
    last = next((i for i in range(first + 1, len(parts)) if LEVEL_ENTERED.match(parts[i].anchor)), None)
    if last is None:
        return parts[first:], int(m.group(1))
    end = Part(parts[last].anchor, parts[last].script, [(MAX_WAIT_FRAMES, "quit")])
    return parts[first:last] + [end], int(m.group(1))


def read_gaps(paths):
    """The frames between one part's anchor and the next's, by the later part's key, as the
    segment scripts at `paths` found them."""
    gaps = {}
    for path in paths:
        found = sorted(read_guesses(path).items(), key=lambda item: item[1])
        for (_, before), (key, at) in zip(found, found[1:]):
            gaps[key] = at - before
    return gaps


def settle(binary, parts, starts, keep, level=None, gap_scripts=()):
    """Runs and composes until every part starts where its anchor shows. A part found to start
    elsewhere moves the parts after it by as much; a part without a start gets the one its gap to
    the part before gives, where a segment found that gap (read again each run: the segments
    may be composed meanwhile)."""
    unreached = set()  # parts whose guessed start was never reached: the gap no longer holds
    for attempt in range(1, 2 * len(parts) + 1):
        gaps = read_gaps([path for path in gap_scripts if os.path.exists(path)])
        for i in range(1, len(parts)):
            if starts[i] is None and starts[i - 1] is not None and parts[i].key() in gaps and i not in unreached:
                starts[i] = starts[i - 1] + gaps[parts[i].key()]
        print("run %d" % attempt, file=sys.stderr)
        k, frame = run(binary, compose(parts, starts), parts, starts, keep, level)
        if k == len(parts):
            return
        if frame is None:
            # A guess too early cuts the part before short; without guesses the part fails.
            if starts[k] is None:
                sys.exit(1)
            unreached.add(k)
            starts[k:] = [None] * (len(parts) - k)
            continue
        print("  part %2d shows at frame %d, not %s: composing again" % (k, frame, starts[k]), file=sys.stderr)
        if starts[k] is not None:
            starts[k + 1:] = [None if at is None else at + frame - starts[k] for at in starts[k + 1:]]
        starts[k] = frame
    sys.exit("the anchors' frames did not settle")


def main():
    parser = argparse.ArgumentParser(description="Composes the whole game's script from its parts.")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "marrowick"))
    parser.add_argument("--parts", default=os.path.join(DEMO, "whole_game", "parts.txt"))
    parser.add_argument("--out", default=os.path.join(DEMO, "whole_game.txt"))
    parser.add_argument("--fresh", action="store_true", help="ignore the frames of the script composed before")
    parser.add_argument("--keep", help="a folder for the last run's script, output (run.txt), saves and screenshots")
    parser.add_argument("--segment", metavar="ANCHOR",
                        help="compose only one level's parts, played from --level, into --out "
                             "(e.g. 'level: 8 entered'); the whole game's composition takes their gaps")
    parser.add_argument("--gaps", nargs="*", default=[], metavar="SCRIPT",
                        help="segment scripts whose gaps between anchors are the first guesses")
    args = parser.parse_args()

    parts = read_parts(args.parts)
    if args.segment:
        parts, level = segment_of(parts, args.segment)
        starts = [0] + [None] * (len(parts) - 1)
        settle(args.binary, parts, starts, args.keep, level + 1)
        with open(args.out, "w", encoding="utf-8") as f:
            f.write("\n".join(["# One level's parts, from --level %d (tools/wholegame/compose.py --segment)" % (level + 1)]
                              + compose(parts, starts)) + "\n")
        print("wrote %s (%d parts)" % (args.out, len(parts)), file=sys.stderr)
        return

    guesses = {}
    if not args.fresh:
        guesses = read_guesses(args.out)
        if args.keep:
            guesses.update(read_guesses(os.path.join(args.keep, "script.txt")))
    starts = [0] + [guesses.get(p.key()) for p in parts[1:]]
    settle(args.binary, parts, starts, args.keep, gap_scripts=args.gaps)

    header = [
        "# The whole game played as a new player, headless with --fixed-step --lang en on a fresh save",
        "# folder: the main menu, a new game at normal difficulty, every level of the table in the order",
        "# the game leads through them (summaries, trophy pages, the space race lost to the raven and",
        "# its duel, the bungee duel, the ending scene and its credits), back to the main menu and the",
        "# level select with the levels the game opens. Composed by tools/wholegame/compose.py from",
        "# samples/demo/whole_game/parts.txt: edit a part there and compose again, not this file.",
    ]
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(header + compose(parts, starts)) + "\n")
    print("wrote %s (%d parts)" % (os.path.relpath(args.out, ROOT), len(parts)), file=sys.stderr)


if __name__ == "__main__":
    main()
