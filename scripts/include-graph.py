#!/usr/bin/env python3
"""Prints which engine folders include headers of which others, and fails on a cycle.

A folder is any directory under engine/ holding sources, a subfolder as much as its parent (the
backends under platform/ are folders of their own); a header included by bare name belongs to the
folder that holds it. Exit status 1 when the folder graph has a cycle (each cycle is printed),
2 when a header name is ambiguous, 0 otherwise.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine")
    root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else root)
    owner = {}
    sources = []
    for folder, _, files in os.walk(root):
        name = os.path.relpath(folder, root)
        for f in files:
            if f.endswith((".h", ".cpp", ".inc")):
                sources.append((name, os.path.join(folder, f)))
                if f.endswith((".h", ".inc")):
                    if f in owner and owner[f] != name:
                        print(f"header {f} is in both {owner[f]} and {name}")
                        return 2
                    owner[f] = name
    edges = defaultdict(lambda: defaultdict(list))
    for name, path in sources:
        with open(path, encoding="utf-8") as text:
            for included in INCLUDE.findall(text.read()):
                target = owner.get(os.path.basename(included))
                if target and target != name:
                    edges[name][target].append(os.path.relpath(path, root))
    for source in sorted(edges):
        for target in sorted(edges[source]):
            print(f"{source} -> {target} ({len(edges[source][target])})")
    cycles = find_cycles(edges)
    for cycle in cycles:
        print("cycle: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            print(f"  {a} -> {b}: " + ", ".join(sorted(set(edges[a][b]))))
    return 1 if cycles else 0


def find_cycles(edges):
    """One cycle through each strongly connected group of folders that has one."""
    nodes = set(edges) | {t for s in edges for t in edges[s]}
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    cycles = []
    for group in groups:
        # A shortest way back to the first folder of the group, by breadth-first search.
        start = group[0]
        came_from = {start: None}
        queue = [start]
        found = None
        while queue and not found:
            v = queue.pop(0)
            for w in sorted(edges.get(v, {})):
                if w == start:
                    found = v
                    break
                if w in group and w not in came_from:
                    came_from[w] = v
                    queue.append(w)
        path = [start]
        v = found
        while v is not None and v != start:
            path.insert(1, v)
            v = came_from[v]
        cycles.append(path + [start])
    return cycles


if __name__ == "__main__":
    sys.exit(main())
