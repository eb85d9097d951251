#!/usr/bin/env python3
"""Makes room in a scripted play for a page that holds the level until a tap, such as a boss's hint.

A boss's hint opens a moment after its boss trigger wakes the boss and holds the level until a
tap once it has opened. A script recorded before the hint opened there plays on as it did when
its lines from the hint's frame on move on by the time the hint stays open, and a tap closes it
on the frame the play goes on from:

    tools/wholegame/hold.py samples/demo/lab_boss.txt 612 "the cock's hint, closed by a tap"

FRAME is the frame the hint opens at: the time of the trace's line "the hint of actor N opens"
(with --fixed-step) times 60 / 1000, counted from the part's anchor for a part of the whole game.
The hint stays open two seconds (120 frames, --hold): the game clock then stands at the same
point of its second and of its 17, 17, 16 ms steps as it would have, and the hint may be closed
by then whatever the point of the second it opened at. The script is rewritten in place.
"""

import argparse
import re


def main():
    parser = argparse.ArgumentParser(description="Moves a script's lines on to make room for a hint.")
    parser.add_argument("script")
    parser.add_argument("frame", type=int, help="the frame the hint opens at")
    parser.add_argument("comment", help="the comment of the tap that closes it")
    parser.add_argument("--hold", type=int, default=120, help="frames the hint stays open (default 120)")
    args = parser.parse_args()

    tap = ["%d touch down 1 240 160    # %s" % (args.frame + args.hold - 1, args.comment),
           "%d touch up 1 240 160" % (args.frame + args.hold)]
    with open(args.script, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    for raw in lines:
        m = re.match(r"^(\d+)(\s+)(.*)$", raw)
        if m and int(m.group(1)) >= args.frame:
            if tap:
                out += tap
                tap = []
            frame = str(int(m.group(1)) + args.hold)
            # The words keep their column where the frame gains a digit.
            pad = m.group(2)
            grown = len(frame) - len(m.group(1))
            if grown > 0 and len(pad) > grown:
                pad = pad[:-grown]
            raw = frame + pad + m.group(3)
        out.append(raw)
    if tap:
        while out and not out[-1]:
            out.pop()
        out += tap + [""]
    with open(args.script, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
