"""Shared helpers of the art generators: a 24-bit bitmap writer and a reader
for the PCF bitmap fonts of the X11 font packages."""

import gzip
import struct

MAGENTA = (255, 0, 255)


def write_bmp(path, width, height, pixel):
    """Writes a bottom-up, uncompressed 24-bit bitmap. pixel(x, y) gives the
    (red, green, blue) of column x, row y counted from the top."""
    if (width * 3) % 4 != 0:
        raise ValueError("the game's bitmaps need width * 3 to be a multiple of 4")
    data = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


# PCF table types and format bits (X11 "pcf" font format).
PCF_PROPERTIES = 1 << 0
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3
PCF_COMPRESSED_METRICS = 0x100


class PcfFont:
    """The glyphs of a PCF font: glyph(code) answers (left bearing, ascent,
    rows) with rows a list of strings of '#' and '.', or None."""

    def __init__(self, path):
        with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError("not a PCF font: " + path)
        (count,) = struct.unpack_from("<I", self.data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<IIII", self.data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)
        self._read_properties()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        (fmt,) = struct.unpack_from("<I", self.data, offset)
        endian = ">" if fmt & PCF_BYTE_MASK else "<"
        return fmt, endian, offset + 4

    def _read_properties(self):
        fmt, e, pos = self._table(PCF_PROPERTIES)
        (n,) = struct.unpack_from(e + "I", self.data, pos)
        pos += 4
        props = [struct.unpack_from(e + "IBI", self.data, pos + 9 * i) for i in range(n)]
        pos += 9 * n
        pos += (4 - n % 4) % 4
        (string_size,) = struct.unpack_from(e + "I", self.data, pos)
        strings = self.data[pos + 4 : pos + 4 + string_size]

        def text(at):
            return strings[at : strings.index(b"\0", at)].decode("latin-1")

        self.properties = {}
        for name, is_string, value in props:
            self.properties[text(name)] = text(value) if is_string else value

    def _read_metrics(self):
        fmt, e, pos = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(e + "H", self.data, pos)
            pos += 2
            for i in range(n):
                lsb, rsb, width, asc, desc = (b - 0x80 for b in self.data[pos + 5 * i : pos + 5 * i + 5])
                self.metrics.append((lsb, rsb, width, asc, desc))
        else:
            (n,) = struct.unpack_from(e + "I", self.data, pos)
            pos += 4
            for i in range(n):
                lsb, rsb, width, asc, desc, _ = struct.unpack_from(e + "hhhhhH", self.data, pos + 12 * i)
                self.metrics.append((lsb, rsb, width, asc, desc))

    def _read_bitmaps(self):
        fmt, e, pos = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(e + "I", self.data, pos)
        pos += 4
        self.offsets = struct.unpack_from(e + "%dI" % n, self.data, pos)
        pos += 4 * n
        sizes = struct.unpack_from(e + "4I", self.data, pos)
        pos += 16
        self.row_pad = 1 << (fmt & 3)
        self.msb_bit_first = bool(fmt & PCF_BIT_MASK)
        self.bitmaps = self.data[pos : pos + sizes[fmt & 3]]

    def _read_encodings(self):
        fmt, e, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(e + "5H", self.data, pos)
        pos += 10
        count = (max2 - min2 + 1) * (max1 - min1 + 1)
        indices = struct.unpack_from(e + "%dH" % count, self.data, pos)
        self.encoding = {}
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                index = indices[(b1 - min1) * (max2 - min2 + 1) + (b2 - min2)]
                if index != 0xFFFF:
                    self.encoding[b1 * 256 + b2] = index

    def glyph(self, code):
        index = self.encoding.get(code)
        if index is None:
            return None
        lsb, rsb, _, asc, desc = self.metrics[index]
        width, height = rsb - lsb, asc + desc
        stride = (width + 7) // 8
        stride = (stride + self.row_pad - 1) // self.row_pad * self.row_pad
        rows = []
        for y in range(height):
            start = self.offsets[index] + y * stride
            row = ""
            for x in range(width):
                byte = self.bitmaps[start + x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if self.msb_bit_first else (byte >> (x % 8)) & 1
                row += "#" if bit else "."
            rows.append(row)
        return lsb, asc, rows
