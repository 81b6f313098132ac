#!/usr/bin/env python3
"""Prints which engine folders include headers of which others, and fails on a cycle or on an
include the including folder's layer does not allow.

A folder is any directory under engine/ holding sources, a subfolder as much as its parent (the
backends under platform/ are folders of their own); a header included by bare name belongs to the
folder that holds it. The layers are the ZK_USES_<folder> lists of the CMakeLists.txt beside the
engine folder (when there is one): a folder and its subfolders may include from each other (cycles
aside) and from exactly the folders their top folder's list names ("platform" is that folder alone,
"platform/backend" that subfolder). Exit status 1 when the folder graph has a cycle or an include is
not allowed (each is printed, with the file and line), 2 when a header name is ambiguous, 0 otherwise.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
USES = re.compile(r'^\s*set\(ZK_USES_(\w+)((?:\s+[\w/]+)*)\s*\)', re.MULTILINE)


def read_uses(root):
    """The ZK_USES_ lists of the CMakeLists.txt beside root, or None without one."""
    path = os.path.join(os.path.dirname(root), "CMakeLists.txt")
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as text:
        return {folder: used.split() for folder, used in USES.findall(text.read())}


def top(folder):
    return folder.split(os.sep)[0]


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
    uses = read_uses(root)
    edges = defaultdict(lambda: defaultdict(list))
    refused = []
    for name, path in sorted(sources):
        with open(path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                found = INCLUDE.match(line)
                target = found and owner.get(os.path.basename(found.group(1)))
                if not target or target == name:
                    continue
                where = os.path.relpath(path, root)
                edges[name][target].append(where)
                if uses is not None and top(target) != top(name) and target not in uses.get(top(name), []):
                    listed = " ".join(uses.get(top(name), [])) or "nothing"
                    refused.append(f"not allowed: {where}:{number} includes {found.group(1)} from {target}"
                                   f" (ZK_USES_{top(name)}: {listed})")
    for source in sorted(edges):
        for target in sorted(edges[source]):
            print(f"{source} -> {target} ({len(edges[source][target])})")
    for line in refused:
        print(line)
    cycles = find_cycles(edges)
    for cycle in cycles:
        print("cycle: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            print(f"  {a} -> {b}: " + ", ".join(sorted(set(edges[a][b]))))
    return 1 if cycles or refused else 0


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
