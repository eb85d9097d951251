#!/usr/bin/env python3
"""Lists the include loops of the game's folders and the floors each one spans.

    tools/includes/loops.py [project folder]

Reads the quoted includes of every header and source of Src/Game, Src/Online, Src/AI,
Src/GameState and Src/IGP, resolves each to a header of those folders by its name, and prints
every loop (a set of files that reach one another through includes; a source stands for its own
header, so "A.h includes B.h, B.cpp includes A.h" is a loop of units) with its size and floors.
Exits 1 when a loop spans more than one floor."""

import os
import re
import sys

FLOORS = {"IGP": "catalogue", "Game": "core", "Online": "core", "AI": "actors", "GameState": "states"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def units(root):
    """Maps each unit (a header's or source's base name) to its folder and the units it includes."""
    where, edges = {}, {}
    for folder in FLOORS:
        path = os.path.join(root, "Src", folder)
        for name in sorted(os.listdir(path)):
            base, ext = os.path.splitext(name)
            if ext not in (".h", ".cpp"):
                continue
            where.setdefault(base, folder)
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                for included in INCLUDE.findall(f.read()):
                    edges.setdefault(base, set()).add(os.path.splitext(os.path.basename(included))[0])
    return where, {u: {v for v in vs if v in where and v != u} for u, vs in edges.items()}


def loops(nodes, edges):
    """The strongly connected components with more than one unit (Tarjan, iterative)."""
    index, low, on, stack, found, counter = {}, {}, set(), [], [], [0]
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    where, edges = units(root)
    crossing = 0
    for component in sorted(loops(sorted(where), edges), key=len, reverse=True):
        floors = sorted({FLOORS[where[u]] for u in component})
        crossing += len(floors) > 1
        print(f"{len(component)} units, {' + '.join(floors)}: {' '.join(component)}")
    print(f"{crossing} loop(s) cross floors")
    return 1 if crossing else 0


if __name__ == "__main__":
    sys.exit(main())
