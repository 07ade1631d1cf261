#!/usr/bin/env python3
"""Generates data/art/curses.bmp, the game's font: a 16 x 16 table of the 256
code page 437 glyphs in code order, 8 x 12 pixels each, white on pure magenta
(the see-through colour).

The glyphs come from the public-domain "fixed" 8x13 font of the X11 misc
fonts (Debian package xfonts-base, file 8x13.pcf.gz). Every glyph loses its top
row, which is blank in all but the glyphs that run the full cell height (box
drawing, shades, blocks, the inverse bullets, the lower half of the
integral), so text keeps its baseline and box lines still join. The upper and
lower half blocks are redrawn so that each is exactly half of the 12-row cell,
and the full stop is redrawn as a square dot.

Usage: tools/make_font_art.py [FONT.pcf.gz] [OUTPUT.bmp]
"""

import os
import sys

from art_common import MAGENTA, PcfFont, write_bmp

DEFAULT_FONT = "/usr/share/fonts/X11/misc/8x13.pcf.gz"
GLYPH_W, GLYPH_H = 8, 12
SOURCE_H = 13

# Code page 437 as Unicode: the graphic forms of codes 1 to 31 and 127, code 0
# drawn as a blank.
LOW = "\u0020☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_to_unicode():
    table = [ord(c) for c in LOW] + [ord(bytes([i]).decode("cp437")) for i in range(32, 256)]
    table[127] = 0x2302  # ⌂
    return table


def half_block(code):
    """The glyphs that must split the cell exactly: 220 lower half, 223 upper half."""
    top = GLYPH_H // 2
    if code == 220:
        return ["." * GLYPH_W] * top + ["#" * GLYPH_W] * (GLYPH_H - top)
    return ["#" * GLYPH_W] * top + ["." * GLYPH_W] * (GLYPH_H - top)


# The source font's full stop is a little cross, too like the "+" of a covered
# pit when the cave floor is made of them; the game's floor dot is square.
FULL_STOP = ["." * GLYPH_W] * 9 + ["...##..."] * 2 + ["." * GLYPH_W]


def glyph_rows(font, code, unicode_point):
    if code in (220, 223):
        return half_block(code)
    if code == 46:
        return FULL_STOP
    glyph = font.glyph(unicode_point)
    if glyph is None:
        raise SystemExit("the font has no glyph for U+%04X (code %d)" % (unicode_point, code))
    lsb, ascent, rows = glyph
    ascent_of_cell = font.properties.get("FONT_ASCENT", 11)
    cell = [["."] * GLYPH_W for _ in range(SOURCE_H)]
    for y, row in enumerate(rows):
        cy = ascent_of_cell - ascent + y
        for x, bit in enumerate(row):
            cx = lsb + x
            if bit == "#" and 0 <= cy < SOURCE_H and 0 <= cx < GLYPH_W:
                cell[cy][cx] = "#"
    return ["".join(row) for row in cell[1:]]  # the top row goes


def main():
    font_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "data", "art", "curses.bmp")
    font = PcfFont(font_path)
    glyphs = [glyph_rows(font, code, point) for code, point in enumerate(cp437_to_unicode())]

    def pixel(x, y):
        code = (y // GLYPH_H) * 16 + x // GLYPH_W
        return (255, 255, 255) if glyphs[code][y % GLYPH_H][x % GLYPH_W] == "#" else MAGENTA

    write_bmp(out, 16 * GLYPH_W, 16 * GLYPH_H, pixel)


if __name__ == "__main__":
    main()
