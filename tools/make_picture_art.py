#!/usr/bin/env python3
"""Generates the game's two pictures, both 24-bit bitmaps with pure magenta
as the see-through colour:

- data/art/title.bmp: the title picture, 256 x 192 (the title screen centres
  it by a 128-pixel half width, and it stays above the menu on row 18): the
  name Burrowmire over an earthen burrow mound with eyes in its mouth, and a
  mire of reeds and still water in front of it.
- data/art/mouse.bmp: the pointer, a 12 x 20 arrow whose tip, the hot spot,
  is the top-left pixel.

The lettering is cut from the game's own font (data/art/curses.bmp, made by
make_font_art.py), so run that first. Everything else is drawn here.

Usage: tools/make_picture_art.py [ART_FOLDER]
"""

import math
import os
import random
import struct
import sys

from art_common import MAGENTA, write_bmp

TITLE_W, TITLE_H = 256, 192
NAME = "BURROWMIRE"
SCALE = 3  # each font pixel becomes 3 x 3
GLYPH_W, GLYPH_H = 8, 12

POINTER = [
    "X...........",
    "XX..........",
    "XoX.........",
    "XooX........",
    "XoooX.......",
    "XooooX......",
    "XoooooX.....",
    "XooooooX....",
    "XoooooooX...",
    "XooooooooX..",
    "XoooooooooX.",
    "XooooooXXXXX",
    "XoooXooX....",
    "XooXXooX....",
    "XoX..XooX...",
    "XX...XooX...",
    "X.....XooX..",
    "......XooX..",
    ".......XX...",
    "............",
]


def read_font_glyph(font_path, code):
    """The rows of one glyph of the game's font as lists of booleans, top first."""
    with open(font_path, "rb") as f:
        data = f.read()
    (offset,) = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    gx, gy = (code % 16) * GLYPH_W, (code // 16) * GLYPH_H
    rows = []
    for y in range(gy, gy + GLYPH_H):
        row_start = offset + (height - 1 - y) * stride
        rows.append([data[row_start + 3 * x : row_start + 3 * x + 3] != b"\xff\x00\xff"
                     for x in range(gx, gx + GLYPH_W)])
    return rows


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def make_title(font_path, out_path):
    rng = random.Random(1002)
    speckle = [[rng.random() for _ in range(TITLE_W)] for _ in range(TITLE_H)]

    # The name: font glyphs scaled up, letters packed 1 font pixel closer.
    letters = [read_font_glyph(font_path, ord(c)) for c in NAME]
    advance = (GLYPH_W - 1) * SCALE
    name_w = advance * (len(NAME) - 1) + GLYPH_W * SCALE
    name_x, name_y = (TITLE_W - name_w) // 2, 2
    ink = set()
    for i, rows in enumerate(letters):
        for gy, row in enumerate(rows):
            for gx, on in enumerate(row):
                if on:
                    for dy in range(SCALE):
                        for dx in range(SCALE):
                            ink.add((name_x + i * advance + gx * SCALE + dx, name_y + gy * SCALE + dy))
    outline = {(x + dx, y + dy) for (x, y) in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1, 2)} - ink
    name_top = min(y for _, y in ink)
    name_bottom = max(y for _, y in ink)

    mound_cx, mound_base, mound_top = 128, 150, 62
    mouth_cx, mouth_top, mouth_w = 128, 100, 30

    def in_mound(x, y):
        # A low, lumpy dome.
        dx = (x - mound_cx) / 112.0
        if abs(dx) >= 1:
            return False
        lump = 3 * math.sin(x * 0.21) + 2 * math.sin(x * 0.05 + 1)
        return y >= mound_base - (mound_base - mound_top) * (1 - dx * dx) ** 0.8 + lump and y <= mound_base + 6

    def in_mouth(x, y):
        dx = (x - mouth_cx) / mouth_w
        if y > mound_base + 2 or abs(dx) >= 1:
            return False
        return y >= mouth_top + (mound_base - mouth_top) * 0.55 * (1 - math.sqrt(1 - dx * dx))

    eyes = [(116, 128), (124, 128), (134, 136), (142, 136)]

    def in_mire(x, y):
        dx, dy = (x - 128) / 126.0, (y - 168) / 22.0
        return dx * dx + dy * dy <= 1

    reeds = [(14, 150), (22, 142), (30, 156), (226, 146), (234, 138), (242, 152), (70, 160), (190, 162)]

    def reed(x, y):
        for rx, top in reeds:
            sway = int(round(2 * math.sin((y - top) * 0.12 + rx)))
            if rx + sway <= x <= rx + sway + 1 and top <= y <= 186:
                return "head" if y < top + 10 else "stalk"
        return None

    def pixel(x, y):
        if (x, y) in ink:
            # Gold at the top shading to rust at the bottom.
            return lerp((255, 214, 96), (178, 86, 26), (y - name_top) / max(1, name_bottom - name_top))
        if (x, y) in outline:
            return (40, 18, 6)
        r = reed(x, y)
        if r == "head":
            return (92, 52, 22)
        if r == "stalk":
            return (70, 128, 44) if speckle[y][x] > 0.3 else (48, 96, 30)
        if in_mound(x, y):
            if in_mouth(x, y):
                for ex, ey in eyes:
                    if ex <= x <= ex + 2 and ey <= y <= ey + 1:
                        return (255, 236, 64)
                return (8, 4, 2)
            depth = (y - mound_top) / (mound_base - mound_top)
            base = lerp((150, 96, 52), (74, 44, 22), max(0.0, min(1.0, depth)))
            if speckle[y][x] > 0.93:
                return lerp(base, (200, 160, 110), 0.5)
            if speckle[y][x] < 0.05:
                return lerp(base, (20, 10, 4), 0.6)
            # Grass along the crest.
            if not in_mound(x, y - 3):
                return (84, 140, 48) if speckle[y][x] > 0.4 else (56, 108, 36)
            return base
        if in_mire(x, y):
            ripple = math.sin(x * 0.3 + y * 1.7) > 0.92
            if ripple:
                return (96, 124, 84)
            return lerp((44, 70, 46), (22, 38, 28), (y - 146) / 44.0)
        return MAGENTA

    write_bmp(out_path, TITLE_W, TITLE_H, pixel)


def make_pointer(out_path):
    colours = {"X": (0, 0, 0), "o": (255, 255, 255), ".": MAGENTA}
    write_bmp(out_path, len(POINTER[0]), len(POINTER), lambda x, y: colours[POINTER[y][x]])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    art = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "art")
    make_title(os.path.join(art, "curses.bmp"), os.path.join(art, "title.bmp"))
    make_pointer(os.path.join(art, "mouse.bmp"))


if __name__ == "__main__":
    main()
