#!/usr/bin/env python3
"""Draws the bundled bitmap tileset, tilesets/dejavu-12x24.png, from the DejaVu Sans Mono font.

Run from the repository root with a python3 that has PIL (Debian: python3-pil):
    python3 tools/make_tileset.py [font.ttf]

The image is 16 x 16 tiles of 12 x 24 pixels in code page 437 order, white glyphs on black. Each
glyph is drawn four times larger into the font's own character cell (its advance by its ascent plus
descent) and shrunk onto the tile, so box-drawing lines and blocks reach the tile's edges and join
their neighbours. The same font always gives the same image.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
OUT = os.path.join(ROOT, "tilesets", "dejavu-12x24.png")
FONTS = [
    os.path.join(ROOT, "zk-font.ttf"),
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
]
TILE_W, TILE_H = 12, 24
OVERSAMPLE = 4

# Code page 437 shows pictures where ASCII has control characters; Python's cp437 codec gives the
# control characters themselves, so tiles 1-31 and 127 are listed here.
LOW = ("\u0000\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
       "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def character(tile):
    if tile < 32:
        return LOW[tile]
    if tile == 127:
        return "\u2302"
    return bytes([tile]).decode("cp437")


def main():
    paths = sys.argv[1:] or FONTS
    path = next((p for p in paths if os.path.exists(p)), None)
    if path is None:
        sys.exit("make_tileset.py: no font found; tried " + ", ".join(paths))
    # The size at which the font's cell is the oversampled tile's height.
    probe = ImageFont.truetype(path, 100)
    ascent, descent = probe.getmetrics()
    size = round(100 * TILE_H * OVERSAMPLE / (ascent + descent))
    font = ImageFont.truetype(path, size)
    ascent, descent = font.getmetrics()
    cell_w = round(font.getlength("\u2588"))
    cell_h = ascent + descent

    sheet = Image.new("L", (16 * TILE_W, 16 * TILE_H), 0)
    for tile in range(256):
        ch = character(tile)
        big = Image.new("L", (cell_w, cell_h), 0)
        if ch.strip() and ch != "\u0000":
            ImageDraw.Draw(big).text((0, 0), ch, font=font, fill=255, anchor="la")
        small = big.resize((TILE_W, TILE_H), Image.BOX)
        sheet.paste(small, ((tile % 16) * TILE_W, (tile // 16) * TILE_H))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    sheet.save(OUT, optimize=True)
    print("wrote", os.path.relpath(OUT, ROOT), "from", path)


if __name__ == "__main__":
    main()
