#!/usr/bin/env python3
"""Paints the default landing site's horizon panoramas into a skyline directory: skyline_day.png and
skyline_night.png, RGBA 4096 x 512, the picture wrapping once around the horizon from azimuth 0 and
its bottom row on the horizon. A hill line with a ragged tree line (fixed seed) stands in front of a
transparent sky; by day it is lit green and brown, by night nearly black with a few warm lights. The
ground darkens into black over its lowest rows, so that it runs on without an edge into the black
lower hemisphere that the planetarium view draws below the horizon.

usage: make_skyline.py [OUT_DIR]   (default: data/skyline/ of the repository)
"""

import math
import os
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 4096, 512
# Rows over which the ground darkens into the black below the horizon (about two degrees of a
# 45-degree panorama).
FADE_ROWS = 24
LIGHT = (255, 200, 120)
# Darker than the dark night sky, so that the hills stand out against it as a silhouette.
NIGHT_GROUND = (2, 2, 3)
SEED = 1983
DAY, NIGHT = "skyline_day.png", "skyline_night.png"


def png(rows):
    """rows: top-down list of bytes objects, RGBA."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def silhouette(rng):
    """Height of the ground line in pixels above the bottom, per column; it wraps around seamlessly."""
    waves = [(rng.randint(1, 6), rng.uniform(0, 2 * math.pi), rng.uniform(4, 14)) for _ in range(5)]
    trees = [0] * WIDTH
    x = 0
    while x < WIDTH:
        width = rng.randint(10, 40)
        tall = rng.uniform(6, 22) if rng.random() < 0.7 else 0
        for i in range(width):
            if x + i < WIDTH:
                # A rounded crown.
                trees[x + i] = tall * math.sqrt(max(0.0, 1 - ((2 * i / width) - 1) ** 2))
        x += width
    heights = []
    for x in range(WIDTH):
        a = 2 * math.pi * x / WIDTH
        hill = 40 + sum(amp * math.sin(k * a + phase) for k, phase, amp in waves)
        heights.append(int(max(8, min(HEIGHT - 8, hill + trees[x]))))
    return heights


def paint(heights, rng, night):
    lights = set()
    if night:
        for _ in range(60):
            x = rng.randrange(WIDTH)
            lights.add((x, rng.randint(3, max(4, heights[x] // 3))))
    rows = []
    for y in range(HEIGHT):
        up = HEIGHT - 1 - y  # pixels above the horizon
        row = bytearray(WIDTH * 4)
        for x in range(WIDTH):
            h = heights[x]
            if up >= h:
                continue
            if night:
                lit = any((x + dx, up + dy) in lights for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                colour = LIGHT if lit else NIGHT_GROUND
            else:
                t = up / h
                colour = (int(40 + 50 * t), int(55 + 45 * t), int(25 + 15 * t))
            if up < FADE_ROWS and colour != LIGHT:
                colour = tuple(int(c * up / FADE_ROWS) for c in colour)
            row[4 * x:4 * x + 4] = bytes((*colour, 255))
        rows.append(bytes(row))
    return rows


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                                                     "skyline")
    os.makedirs(out, exist_ok=True)
    rng = random.Random(SEED)
    heights = silhouette(rng)
    for name, night in ((DAY, False), (NIGHT, True)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(paint(heights, rng, night)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
