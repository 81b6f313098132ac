#!/usr/bin/env python3
"""Writes the maze game's sprite files into sprites/.

Run from the repository root: python3 tools/make_sprites.py

Sizes matter for play: a wall is 12 x 5, so the walls of neighbouring wall cells (10 columns and
5 rows apart) overlap by one column on each side and close every corridor, and the world's right
edge leaves no gap beside the last column of walls. The hero is 5 x 3: it fits the corridors
(8 columns between two walls, 5 rows between two walls) with room to turn every corner.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sprites")


def write_sprite(name, frames, color, transparency=None, slowdown=None):
    height = len(frames[0])
    width = max(len(row) for frame in frames for row in frame)
    lines = ["<HEADER>", "frames %d" % len(frames), "width %d" % width, "height %d" % height,
             "color %s" % color]
    if transparency is not None:
        lines.append("transparency %s" % transparency)
    if slowdown is not None:
        lines.append("slowdown %d" % slowdown)
    lines += ["</HEADER>", "<BODY>"]
    for frame in frames:
        assert len(frame) == height, name
        for row in frame:
            # Blank padding would hide nothing; pad with the transparency character when there is one.
            pad = transparency if transparency else " "
            lines.append(row.ljust(width, pad))
        lines.append("end")
    lines += ["</BODY>", "<FOOTER>", "version 1", "</FOOTER>"]
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)

    write_sprite("wall.txt", [["#" * 12] * 5], "green")

    write_sprite("hero.txt", [
        ["# O #", "#/|\\#", "#/ \\#"],
        ["# O #", "#-|-#", "#/ \\#"],
    ], "cyan", transparency="#", slowdown=8)

    write_sprite("npc.txt", [
        ["_/^\\_", "(o_o)"],
        ["_/^\\_", "(-_-)"],
    ], "magenta", slowdown=6)

    write_sprite("arrow.txt", [["*"]], "yellow")
    write_sprite("spell.txt", [["~@~"], ["~*~"]], "blue", slowdown=3)
    write_sprite("sword-spr.txt", [["\\|/", "-+-", "/|\\"]], "white", transparency="#")

    write_sprite("end-objective.txt", [
        ["[$$$]", "[END]", "[$$$]"],
        ["[***]", "[END]", "[***]"],
    ], "yellow", slowdown=10)

    # Unused by the game objects but loaded at start: a small blast.
    write_sprite("explosion-spr.txt", [
        ["#####", "##*##", "#####"],
        ["#\\|/#", "#-*-#", "#/|\\#"],
        ["*   *", "  *  ", "*   *"],
    ], "red", transparency="#", slowdown=4)

    title = [
        "ZZZZZ EEEEE L     K   K  OOO  RRRR ",
        "   Z  E     L     K  K  O   O R   R",
        "  Z   EEEE  L     KKK   O   O RRRR ",
        " Z    E     L     K  K  O   O R  R ",
        "ZZZZZ EEEEE LLLLL K   K  OOO  R   R",
        "                                   ",
        "    find the way out of the maze   ",
        "                                   ",
        "     P - play        Q - quit      ",
    ]
    write_sprite("gamestart.txt", [title], "yellow")

    # The game-over screen lasts one step per frame: 60 frames, about two seconds.
    over = [
        " GGG   AAA  M   M EEEEE    OOO  V   V EEEEE RRRR ",
        "G     A   A MM MM E       O   O V   V E     R   R",
        "G  GG AAAAA M M M EEEE    O   O V   V EEEE  RRRR ",
        "G   G A   A M   M E       O   O  V V  E     R  R ",
        " GGG  A   A M   M EEEEE    OOO    V   EEEEE R   R",
    ]
    frames = []
    for i in range(60):
        # The words fall in from above during the first frames, then stand still.
        drop = max(0, 4 - i // 3)
        rows = [" " * len(over[0])] * drop + over
        frames.append(rows[:len(over)])
    write_sprite("gameover.txt", frames, "red")

    # The winning screen: as long as the game-over one, the words sliding down into place.
    won = [
        "Y   Y  OOO  U   U    W   W  OOO  N   N  !! ",
        " Y Y  O   O U   U    W   W O   O NN  N  !! ",
        "  Y   O   O U   U    W W W O   O N N N  !! ",
        "  Y   O   O U   U    WW WW O   O N  NN     ",
        "  Y    OOO   UUU     W   W  OOO  N   N  !! ",
    ]
    frames = []
    for i in range(60):
        hidden = max(0, 4 - i // 3)
        frames.append(won[hidden:] + [" " * len(won[0])] * hidden)
    write_sprite("youwin.txt", frames, "yellow")


if __name__ == "__main__":
    main()
