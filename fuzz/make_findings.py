#!/usr/bin/env python3
"""Writes fuzz/findings: small forms of the hostile files that once cost
the game gigabytes, seconds or undefined behaviour. The test build replays
them through their targets (tests/fuzz) on every run."""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "findings")
VERSION = 10001
PLAIN_FILE, PLAIN_STREAM = b"\x00", b"\x01"  # the first byte of a saved-game or high-score input


def i16(value):
    return struct.pack("<h", value)


def i32(value):
    return struct.pack("<i", value)


def text(value):
    return i16(len(value)) + value


def blocks(stream, size=1000000):
    out = b""
    for start in range(0, len(stream), size):
        packed = zlib.compress(stream[start:start + size], 9)
        out += struct.pack("<I", len(packed)) + packed
    return out


def adventurer(name, kills=(), budget=0):
    record = text(name) + i32(0) + i32(0) + i32(0) + text(b"") + text(b"")
    record += i32(len(kills)) + b"".join(text(k[0]) for k in kills)
    record += i32(len(kills)) + b"".join(i32(k[1]) for k in kills)
    record += i32(len(kills)) + b"".join(i32(k[2]) for k in kills)
    return record + i32(budget) + b"\x00" + b"\x00"


def bitmap_header(width, height):
    return b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0)


def main():
    top = 2**31 - 1
    findings = {
        # Blocks of zeros under a huge kill-name count: gigabytes of empty names.
        ("saved_game", "zero_blocks_kill_names"): PLAIN_FILE
        + blocks(i32(VERSION) + i32(1) + text(b"Brom") + i32(0) + i32(0) + i32(0) + text(b"") + text(b"")
                 + i32(top) + bytes(12000000)),
        # Two hundred adventurers of the largest budget: a long stall at the game's end.
        ("high_scores", "huge_budgets"): PLAIN_STREAM
        + i32(VERSION) + i32(200) + b"".join(adventurer(b"A", budget=top) for _ in range(200)),
        # Kills whose products and sum overflow.
        ("high_scores", "huge_kills"): PLAIN_STREAM
        + i32(VERSION) + i32(1) + adventurer(b"Max", kills=[(b"x", top, top), (b"y", top, top), (b"z", top, top)]),
        ("high_scores", "unknown_version"): PLAIN_STREAM + i32(7) + i32(1) + adventurer(b"Old"),
        ("script", "huge_pointer"): b"frames 1\npointer 1000000000 1000000000\nclick 5 5\n",
        ("script", "long_text_line"): b"text " + b"a" * 70000 + b"\n",
        ("bitmap", "one_by_four_million"): bitmap_header(1, 4194304),
        ("interface_file", "unknown_tokens"): b"[a]" * 2000 + b"\n",
        # A last line cut short after a carriage return: the merge that ends
        # it must not turn the return into a line end the reader drops.
        ("interface_file", "last_line_return"): b"[STRING_X:X]\n[STRING_X\r",
        # Entries the reader takes oddly: no bracket, no colon.
        ("interface_file", "odd_entries"): b"[WAIT:5 note\r\n[WAIT] [SELECT:ENTER]\n[DISPLAY_STRING:5:[WAIT:6]\n",
    }
    for (target, name), data in findings.items():
        os.makedirs(os.path.join(ROOT, target), exist_ok=True)
        with open(os.path.join(ROOT, target, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
