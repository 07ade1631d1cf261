#!/usr/bin/env python3
"""Writes the bitmap target's seeds into fuzz/corpus/bitmap: tiny 24-bit
bitmaps of the plain kind the game reads, one with magenta (transparent)
pixels, one cut inside its last row's padding."""
import os
import struct

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "bitmap")


def bitmap(width, height, pixel):
    row = width * 3
    stride = (row + 3) & ~3
    data = b"".join(
        b"".join(bytes(pixel(x, y)) for x in range(width)) + b"\0" * (stride - row) for y in range(height)
    )
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def main():
    os.makedirs(FOLDER, exist_ok=True)
    seeds = {
        "magenta_edge": bitmap(5, 3, lambda x, y: (255, 0, 255) if (x + y) % 3 == 0 else (10, 200, 30)),
        "one_pixel": bitmap(1, 1, lambda x, y: (1, 2, 3)),
        "last_padding_cut": bitmap(3, 2, lambda x, y: (x, y, 7))[:-2],
    }
    for name, data in seeds.items():
        with open(os.path.join(FOLDER, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
