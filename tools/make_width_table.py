#!/usr/bin/env python3
"""Writes engine/core/DisplayWidthTable.inc: the ranges of code points a terminal shows over two
columns and those it shows over none, from the Unicode database of Python's unicodedata module.

Two columns: East Asian Width W (wide) or F (fullwidth), which takes in CJK ideographs, Hangul
syllables, fullwidth forms and most emoji. None: combining marks (Mn, Me), format characters (Cf:
bidirectional controls, zero-width joiners), control characters (Cc) and the Hangul vowels and final
consonants that join the syllable before them (U+1160-U+11FF, U+D7B0-U+D7FF). Everything else takes
one column, unassigned code points too (except in the two planes kept for ideographs). Run it from the repository root after a Python update brings a newer Unicode version.
"""

import sys
import unicodedata


def width(code):
    ch = chr(code)
    category = unicodedata.category(ch)
    if category in ("Mn", "Me", "Cf", "Cc"):
        return 0
    if 0x1160 <= code <= 0x11FF or 0xD7B0 <= code <= 0xD7FF:
        return 0
    # Unassigned code points take one column, except in the planes kept for ideographs.
    if category == "Cn":
        return 2 if 0x20000 <= code <= 0x3FFFD else 1
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        return 2
    return 1


def ranges(wanted):
    found = []
    start = None
    for code in range(0x110000 + 1):
        inside = code <= 0x10FFFF and not (0xD800 <= code <= 0xDFFF) and width(code) == wanted
        if inside and start is None:
            start = code
        elif not inside and start is not None:
            found.append((start, code - 1))
            start = None
    return found


def table(name, found):
    lines = ["const CodeRange %s[] = {" % name]
    row = []
    for first, last in found:
        row.append("{0x%04X, 0x%04X}," % (first, last))
        if len(row) == 4:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines.append("};")
    return "\n".join(lines)


def main():
    out = [
        "// Made by tools/make_width_table.py from Unicode %s; do not edit." % unicodedata.unidata_version,
        "// Sorted, disjoint ranges of code points, first and last included.",
        "",
        table("WIDE_RANGES", ranges(2)),
        "",
        table("ZERO_WIDTH_RANGES", ranges(0)),
        "",
    ]
    path = sys.argv[1] if len(sys.argv) > 1 else "engine/core/DisplayWidthTable.inc"
    with open(path, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
