#!/usr/bin/env python3
"""Draws the galaxy picture atlas "galaxy_class.png": eight procedural galaxy images side by side,
one per cell, cell i spanning u = i/8 .. (i+1)/8 with the top row at v = 1. They are drawn
additively on black, so each fades to black before its cell's edge.

Cells: 0 unclassified (a soft glow), 1 elliptical, 2 lenticular, 3 spiral, 4 irregular, 5 the Large
Magellanic Cloud (barred irregular), 6 the Small Magellanic Cloud, 7 the Andromeda galaxy (a large
inclined spiral). Not pictures of the real galaxies: shapes of their kind, with a fixed seed.

usage: make_galaxy_atlas.py OUT.png [CELL_SIZE]
"""
import math
import random
import struct
import sys
import zlib

SEED = 224


def png(width, height, rows):
    """rows: top-down list of bytes objects, RGB."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def window(r):
    """1 inside r = 0.75, falling smoothly to 0 at the cell's inscribed circle."""
    if r >= 1:
        return 0.0
    if r <= 0.75:
        return 1.0
    t = (r - 0.75) / 0.25
    return 1 - t * t * (3 - 2 * t)


def blobs(rng, count, spread, size, axis=(1.0, 1.0), bar=0.0):
    result = []
    for _ in range(count):
        x = rng.gauss(0, spread) * axis[0] + rng.uniform(-bar, bar)
        y = rng.gauss(0, spread) * axis[1]
        result.append((x, y, size * rng.uniform(0.4, 1.2), rng.uniform(0.3, 1.0)))
    return result


def blob_light(x, y, clumps):
    total = 0.0
    for cx, cy, s, w in clumps:
        d2 = ((x - cx) ** 2 + (y - cy) ** 2) / (s * s)
        if d2 < 9:
            total += w * math.exp(-d2)
    return total


def spiral_light(x, y, pitch, arms, width):
    r = math.hypot(x, y)
    if r < 1e-6:
        return 1.0
    phase = arms * (math.atan2(y, x) - math.log(r) / math.tan(pitch))
    return (0.5 + 0.5 * math.cos(phase)) ** width


def cell_unclassified(x, y, _):
    r = math.hypot(x, y / 0.8)
    v = math.exp(-r / 0.22)
    return (0.85 * v, 0.85 * v, 0.9 * v)


def cell_elliptical(x, y, _):
    r = math.hypot(x, y / 0.7)
    v = min(1.0, 0.15 * math.exp(-7.67 * ((r / 0.3) ** 0.25 - 1)))
    return (v, 0.85 * v, 0.65 * v)


def cell_lenticular(x, y, _):
    bulge = math.exp(-math.hypot(x, y / 0.6) / 0.1)
    disc = math.exp(-abs(x) / 0.3) * math.exp(-abs(y) / 0.08) * 1.4
    v = min(1.0, 0.9 * bulge + 0.6 * disc)
    return (v, 0.88 * v, 0.72 * v)


def spiral_galaxy(x, y, arms_weight, clumps):
    r = math.hypot(x, y)
    disc = math.exp(-r / 0.28)
    arms = spiral_light(x, y, math.radians(16), 2, 3)
    bulge = math.exp(-r / 0.05)
    young = blob_light(x, y, clumps) * arms
    old = disc * (0.35 + arms_weight * arms) + bulge
    blue = disc * arms * 0.5 + 0.4 * young
    return (min(1.0, old * 0.95 + 0.2 * blue), min(1.0, old * 0.85 + 0.4 * blue), min(1.0, old * 0.7 + blue))


def cell_spiral(x, y, clumps):
    return spiral_galaxy(x, y, 0.9, clumps)


def cell_irregular(x, y, clumps):
    base = math.exp(-math.hypot(x, y / 0.7) / 0.3) * 0.35
    v = base + 0.5 * blob_light(x, y, clumps)
    return (min(1.0, 0.75 * v), min(1.0, 0.8 * v), min(1.0, v))


def cell_large_magellanic(x, y, clumps):
    bar = math.exp(-abs(x + 0.05) / 0.22) * math.exp(-abs(y - 0.02) / 0.06)
    disc = math.exp(-math.hypot(x, y / 0.85) / 0.32) * 0.3
    v = disc + 0.7 * bar + 0.45 * blob_light(x, y, clumps)
    return (min(1.0, 0.8 * v), min(1.0, 0.82 * v), min(1.0, v))


def cell_small_magellanic(x, y, clumps):
    u, w = 0.8 * x + 0.6 * y, -0.6 * x + 0.8 * y
    body = math.exp(-math.hypot(u / 1.0, w / 0.45) / 0.22)
    v = 0.6 * body + 0.35 * blob_light(x, y, clumps)
    return (min(1.0, 0.85 * v), min(1.0, 0.85 * v), min(1.0, v))


def cell_andromeda(x, y, clumps):
    # A disc tilted to an axis ratio of 0.32, its major axis turned 38 degrees from the horizontal.
    a = math.radians(38)
    u, w = math.cos(a) * x + math.sin(a) * y, -math.sin(a) * x + math.cos(a) * y
    r, g, b = spiral_galaxy(u / 1.05, w / 0.34, 0.6, clumps)
    dust = 1 - 0.45 * math.exp(-((abs(w / 0.34) - 0.55) / 0.06) ** 2) * (abs(u) < 0.8)
    return (r * dust, g * dust, b * dust)


CELLS = [cell_unclassified, cell_elliptical, cell_lenticular, cell_spiral, cell_irregular,
         cell_large_magellanic, cell_small_magellanic, cell_andromeda]


def clumps_of(cell, rng):
    if cell in (3, 7):
        return blobs(rng, 60, 0.28, 0.025)
    if cell == 4:
        return blobs(rng, 25, 0.22, 0.06, (1.0, 0.7))
    if cell == 5:
        return blobs(rng, 30, 0.2, 0.045, (1.0, 0.8), 0.12)
    if cell == 6:
        return blobs(rng, 20, 0.16, 0.05, (1.0, 0.6))
    return []


def draw(size):
    rng = random.Random(SEED)
    clumps = [clumps_of(cell, rng) for cell in range(len(CELLS))]
    rows = []
    for j in range(size):
        y = 1 - 2 * (j + 0.5) / size  # top row first
        row = bytearray()
        for cell, shader in enumerate(CELLS):
            for i in range(size):
                x = 2 * (i + 0.5) / size - 1
                f = window(math.hypot(x, y))
                if f <= 0:
                    row += b"\x00\x00\x00"
                    continue
                r, g, b = shader(x, y, clumps[cell])
                row += bytes(max(0, min(255, int(255 * f * c + 0.5))) for c in (r, g, b))
        rows.append(bytes(row))
    return png(size * len(CELLS), size, rows)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    size = int(argv[2]) if len(argv) == 3 else 128
    with open(argv[1], "wb") as out:
        out.write(draw(size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
