#!/usr/bin/env python3
"""Draws the game's icons from its own font: the kobold glyph 'k', in the
colour of a new kobold, on a dark patch of cave floor. Writes one PNG per size
for the desktop's icon theme (packaging/icons/burrowmire-SIZE.png).

    tools/make_icons.py [REPO_ROOT]

Needs only Python's standard library: the font is read as a 24-bit bitmap
and the PNGs are written with zlib."""

import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
CELL_W, CELL_H = 8, 12  # one glyph of the font's 16 x 16 grid
GLYPH = ord("k")
INK = (255, 200, 80)       # a whelp's colour, lit
SHADOW = (90, 50, 10)
FLOOR = (40, 30, 24)
RIM = (96, 72, 52)


def read_bmp(path):
    """(width, height, rows top first of (r, g, b)) of an uncompressed 24-bit bitmap."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError("not a bitmap: " + path)
    (offset,) = struct.unpack_from("<I", data, 10)
    width, height, _planes, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise ValueError("not a 24-bit bitmap: " + path)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        start = offset + source * stride
        rows.append([tuple(reversed(data[start + 3 * x:start + 3 * x + 3])) for x in range(width)])
    return width, abs(height), rows


def glyph_mask(rows, code):
    """The glyph's lit (white) pixels, cut to their bounding box, as a list of
    strings of '#' and '.'. The font's background is magenta."""
    gx, gy = (code % 16) * CELL_W, (code // 16) * CELL_H
    mask = []
    for y in range(CELL_H):
        mask.append("".join("#" if rows[gy + y][gx + x][1] > 128 else "." for x in range(CELL_W)))
    lit_rows = [y for y, row in enumerate(mask) if "#" in row]
    lit_cols = [x for x in range(CELL_W) if any(row[x] == "#" for row in mask)]
    if not lit_rows:
        return []
    return [row[lit_cols[0]:lit_cols[-1] + 1] for row in mask[lit_rows[0]:lit_rows[-1] + 1]]


def draw_icon(size, mask):
    """RGBA rows of one icon."""
    mask_w, mask_h = len(mask[0]), len(mask)
    scale = max(1, min(size * 3 // 4 // mask_h, size * 3 // 4 // mask_w))
    glyph_w, glyph_h = mask_w * scale, mask_h * scale
    left, top = (size - glyph_w) // 2, (size - glyph_h) // 2
    radius = max(2, size // 8)
    rim = max(1, size // 32)
    shadow = max(1, scale // 2) if size > 16 else 0

    def inside(x, y, inset):
        # A rounded square, `inset` pixels in from the icon's edge.
        lo, hi = inset, size - 1 - inset
        r = max(0, radius - inset)
        cx = min(max(x, lo + r), hi - r)
        cy = min(max(y, lo + r), hi - r)
        return lo <= x <= hi and lo <= y <= hi and (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def lit(x, y):
        gx, gy = x - left, y - top
        return 0 <= gx < glyph_w and 0 <= gy < glyph_h and mask[gy // scale][gx // scale] == "#"

    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            if not inside(x, y, 0):
                row.append((0, 0, 0, 0))
            elif lit(x, y):
                row.append(INK + (255,))
            elif shadow and lit(x - shadow, y - shadow):
                row.append(SHADOW + (255,))
            elif not inside(x, y, rim):
                row.append(RIM + (255,))
            else:
                row.append(FLOOR + (255,))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    _w, _h, rows = read_bmp(os.path.join(root, "data", "art", "curses.bmp"))
    mask = glyph_mask(rows, GLYPH)
    if not mask:
        raise SystemExit("the font has no 'k' glyph")
    folder = os.path.join(root, "packaging", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(folder, "burrowmire-%d.png" % size), draw_icon(size, mask))


if __name__ == "__main__":
    main()
