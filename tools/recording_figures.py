#!/usr/bin/env python3
"""Prints the figures the README gives of the committed recordings of real
play (tests/record/real_play/): each one's size, frames, turns, key presses
and pointer cells, their total, and what a frame and a key press cost,
fitted over them all (least squares, bytes = frame cost x frames + press
cost x presses), with an hour at a hundred frames a second and two keys a
second from that.

    tools/recording_figures.py [FOLDER]
"""
import pathlib
import sys

KEY_DOWN = 7  # platform::MessageKind::KeyDown


def body_start(data):
    """Where a recording's events begin: after the header's fields as the
    format lays them out (src/record/recording_format.h)."""
    at = 8 + 2
    at += 2 + int.from_bytes(data[at:at + 2], "little")
    at += 4 + 8
    at += 2 + int.from_bytes(data[at:at + 2], "little")
    for _ in range(3):
        length = int.from_bytes(data[at:at + 4], "little")
        at += 4 + max(length - 1, 0)
    at += 1 + 1 + 4
    # The optional account block of a resumed sitting: tag, blob, checksum.
    if data[at:at + 1] == b"H":
        length = int.from_bytes(data[at + 1:at + 5], "little")
        at += 1 + 4 + max(length - 1, 0) + 4
    return at


def events(data):
    """The body's events as (tag, message kind or None)."""
    at = body_start(data)

    def varint():
        nonlocal at
        value = shift = 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                return value

    while at < len(data):
        tag = chr(data[at])
        at += 1
        kind = None
        if tag == "M":
            kind = data[at]
            at += 1
            varint()
            if data[at]:  # the system's own repeat of a held key, not a press
                kind = None
            at += 3
            varint(), varint(), varint()
        elif tag in "TS":
            varint()
        elif tag == "K":
            varint(), varint()
        elif tag == "A":
            at += 1
        elif tag == "C":
            varint()
            at += 4
        elif tag == "P":
            at += 1
            varint(), varint()
        elif tag == "R":
            at += 3 * varint()
        elif tag == "V":
            at += varint()
        elif tag == "E":
            return
        yield tag, kind


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "tests/record/real_play")
    rows = []
    for path in sorted(folder.glob("*.bmrec")):
        data = path.read_bytes()
        counts = {"F": 0, "C": 0, "P": 0, "keys": 0}
        for tag, kind in events(data):
            if tag in counts:
                counts[tag] += 1
            if kind == KEY_DOWN:
                counts["keys"] += 1
        rows.append((path.stem, len(data), counts))
        print(f"{path.stem}: {len(data)} bytes ({len(data) / 1024:.0f} KB), {counts['F']} frames "
              f"({counts['F'] / 100:.0f} s), {counts['C']} turns, {counts['keys']} key presses, "
              f"{counts['P']} pointer cells")

    total = sum(size for _, size, _ in rows)
    frames = sum(c["F"] for _, _, c in rows)
    keys = sum(c["keys"] for _, _, c in rows)
    turns = sum(c["C"] for _, _, c in rows)
    with_files = sum(p.stat().st_size for p in folder.iterdir() if p.is_file())
    print(f"all {len(rows)}: {total / 1024:.0f} KB ({with_files / 1024:.0f} KB with their screens, saves and settings), "
          f"{frames / 6000:.1f} minutes of play, {turns} turns, {keys} key presses")
    # Least squares over the recordings: bytes = f * frames + k * keys.
    sff = sum(c["F"] ** 2 for _, _, c in rows)
    skk = sum(c["keys"] ** 2 for _, _, c in rows)
    sfk = sum(c["F"] * c["keys"] for _, _, c in rows)
    sbf = sum(size * c["F"] for _, size, c in rows)
    sbk = sum(size * c["keys"] for _, size, c in rows)
    det = sff * skk - sfk * sfk
    frame_cost = (sbf * skk - sbk * sfk) / det
    key_cost = (sbk * sff - sbf * sfk) / det
    print(f"a frame about {frame_cost:.0f} bytes, a key press about {key_cost:.0f}; "
          f"an hour at two keys a second about {(frame_cost * 360000 + key_cost * 7200) / 1e6:.1f} MB, "
          f"at these recordings' {keys / (frames / 100):.0f} keys a second about {total / (frames / 100) * 3600 / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
