#!/usr/bin/env python3
"""Writes examples/rogue/title.xp, the rogue example's title picture, as a REXPaint image: a gzip
file of little-endian 32-bit numbers and colour bytes, cells column by column. Layer 1 is a stone
frame on a dark background; layer 2 holds the title and a prompt, transparent (255, 0, 255)
elsewhere so layer 1 shows through."""

import gzip
import os
import struct

WIDTH, HEIGHT = 44, 11
KEY = (255, 0, 255)


def layer(cells):
    out = struct.pack('<ii', WIDTH, HEIGHT)
    for x in range(WIDTH):
        for y in range(HEIGHT):
            code, fg, bg = cells[y][x]
            out += struct.pack('<i', code) + bytes(fg) + bytes(bg)
    return out


def frame_layer():
    stone, dark = (150, 140, 120), (20, 16, 30)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            edge_x, edge_y = x in (0, WIDTH - 1), y in (0, HEIGHT - 1)
            if edge_x and edge_y:
                code = {(0, 0): 0xC9, (WIDTH - 1, 0): 0xBB, (0, HEIGHT - 1): 0xC8}.get((x, y), 0xBC)
            elif edge_y:
                code = 0xCD
            elif edge_x:
                code = 0xBA
            else:
                code = 0xB0 if (x + y) % 7 == 0 else 0
            row.append((code, stone, dark))
        rows.append(row)
    return rows


def text_layer():
    rows = [[(0, (0, 0, 0), KEY) for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def put(y, text, fg):
        x0 = (WIDTH - len(text)) // 2
        for i, ch in enumerate(text):
            rows[y][x0 + i] = (ord(ch), fg, (20, 16, 30))

    put(3, 'THE GOBLIN DEEPS', (255, 210, 90))
    put(5, 'a roguelike on the Zelkor grid toolkit', (200, 200, 220))
    put(8, 'press any key  -  Q quits', (120, 220, 120))
    rows[3][(WIDTH - 16) // 2 - 2] = (0x0F, (255, 120, 40), (20, 16, 30))  # a torch either side
    rows[3][(WIDTH + 16) // 2 + 1] = (0x0F, (255, 120, 40), (20, 16, 30))
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = struct.pack('<ii', -1, 2) + layer(frame_layer()) + layer(text_layer())
    path = os.path.join(here, '..', 'examples', 'rogue', 'title.xp')
    # A fixed time stamp, so the file is the same each time it is made.
    with open(path, 'wb') as f:
        f.write(gzip.compress(data, mtime=0))


if __name__ == '__main__':
    main()
