#!/usr/bin/env python3
"""Paints KESO_marker.png, the markers of the maser sources: seven 64 x 64 cells side by side, each a
soft ring with a cross in the colour of one group of sources (by spiral arm: Norma, Scutum,
Sagittarius, Local, Perseus, Outer, other). White on the ring's crest, transparent outside.

usage: make_maser_markers.py OUT
"""
import math
import struct
import sys
import zlib

CELL = 64
COLOURS = [(255, 96, 96), (255, 176, 64), (255, 240, 96), (128, 255, 128), (96, 192, 255), (176, 128, 255),
           (224, 224, 224)]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def marker_alpha(x, y):
    """Ring of radius 0.7 and a short cross at the centre, in cell coordinates -1 .. 1."""
    r = math.hypot(x, y)
    ring = math.exp(-((r - 0.7) / 0.08) ** 2)
    cross = math.exp(-(min(abs(x), abs(y)) / 0.05) ** 2) if r < 0.3 else 0.0
    return min(1.0, ring + cross)


def picture():
    rows = []
    for j in range(CELL):
        row = []
        for cell, colour in enumerate(COLOURS):
            for i in range(CELL):
                x, y = (i + 0.5) / CELL * 2 - 1, (j + 0.5) / CELL * 2 - 1
                a = marker_alpha(x, y)
                white = a ** 4
                row += [int(c + (255 - c) * white) for c in colour] + [int(255 * a)]
        rows.append(row)
    return png(CELL * len(COLOURS), CELL, rows)


def main(argv):
    if len(argv) != 2:
        print(__doc__.splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], "wb") as out:
        out.write(picture())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
