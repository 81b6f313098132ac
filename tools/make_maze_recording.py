#!/usr/bin/env python3
"""Writes tests/fixtures/replays/maze-walk.zkrec: a session of the maze game as the input manager
would deliver it, walking the hero from its cell to the end objective.

The session: the start screen for a moment, P, an arrow shot and a spell cast towards the saucers on
the way, the walk along the corridors with the keys held as a player holds them, the game-over screen
and the start screen again, then Q. The hero takes one step every second game step while a key is
held, so each leg holds its key for two steps per cell, and a little longer. Standard library only:

    python3 tools/make_maze_recording.py [--seed N] [--out FILE]
"""

import argparse
import os

SEED = 20261215

# (key, cells, ends at a wall) legs from the hero's start at (3, 1) to the objective at (65, 36): the
# last leg's final step runs into the objective. The seventh leg stops at a junction, and the eighth
# and ninth must meet the objective, so those three take exactly their cells.
LEGS = [("D", 8, True), ("S", 5, True), ("D", 10, True), ("S", 5, True), ("D", 10, True), ("S", 5, True),
        ("D", 10, False), ("S", 20, False), ("D", 25, False)]


def session():
    steps = {}

    def add(step, item):
        steps.setdefault(step, []).append(item)

    def tap(step, key):
        add(step, f"key {key} pressed")
        add(step, f"key {key} down")
        add(step + 1, f"key {key} released")

    def click(step, button, x, y):
        add(step, f"mouse moved none {x} {y}")
        add(step, f"mouse clicked {button} {x} {y}")
        add(step, f"mouse pressed {button} {x} {y}")
        add(step + 1, f"mouse pressed {button} {x} {y}")

    t = 20
    tap(t, "P")
    # The hero's first attack waits out its cooldown (30 steps). It shoots an arrow at the saucers'
    # side while standing, so that the arrow is well away before the hero walks.
    t += 35
    click(t, "left", 60.5, 12.25)
    t += 6
    for n, (key, cells, walled) in enumerate(LEGS):
        # A leg that ends at a wall holds its key for two cells more: the wall stops the hero, and a
        # move that a saucer blocked is made up for.
        held = 2 * (cells + 2 if walled else cells)
        add(t, f"key {key} pressed")
        for i in range(held - 1):
            add(t + i, f"key {key} down")
        add(t + held - 1, f"key {key} released")
        t += held
        if n == 3:
            # A spell towards the saucers' side, halfway down the maze, cast while standing.
            add(t, "mouse moved none 70 12")
            tap(t + 1, "E")
            t += 4
    # The game-over screen lasts as many steps as its sprite has frames; the start screen follows.
    t += 120
    # Q on the start screen ends the program within its step.
    add(t, "key Q pressed")
    add(t, "key Q down")
    return steps, t + 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures",
                                                      "replays", "maze-walk.zkrec"))
    args = parser.parse_args()
    steps, end = session()
    lines = ["zelkor-recording 1", f"seed {args.seed}",
             "# The maze game: P, an arrow, the walk to the end objective with a spell on the way, Q.",
             "# Made by tools/make_maze_recording.py."]
    for step in sorted(steps):
        lines.append(f"{step} " + "; ".join(steps[step]))
    lines.append(f"end {end}")
    with open(args.out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
