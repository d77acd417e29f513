#!/usr/bin/env python3
"""Draws data/quvo_logo.png, the word mark laid into a corner of the views: the product name in
white strokes on a transparent ground, 1184 x 120 pixels (height over width 0.1013, the aspect of
the logo quad). Deterministic: the same file on every run.

Run from anywhere: python3 tools/make_logo_picture.py
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 1184, 120
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "quvo_logo.png")
STROKE = 0.09  # half width of a stroke, in letter heights
LETTER_W, GAP = 0.78, 0.9  # in letter heights: a widely spaced mark
LETTER_H = 100  # pixels


def arc(cx, cy, rx, ry, a0, a1, steps=24):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps), cy + ry * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


# Each letter as polylines in a box 0..LETTER_W wide and 0..1 high, y up.
LETTERS = {
    "K": [[(0.05, 0), (0.05, 1)], [(0.72, 1), (0.05, 0.42)], [(0.26, 0.6), (0.74, 0)]],
    "O": [arc(0.39, 0.5, 0.34, 0.5, 0, 2 * math.pi, 48)],
    "V": [[(0.02, 1), (0.39, 0), (0.76, 1)]],
    "A": [[(0.02, 0), (0.39, 1), (0.76, 0)], [(0.16, 0.34), (0.62, 0.34)]],
    "L": [[(0.08, 1), (0.08, 0), (0.72, 0)]],
    "U": [[(0.06, 1), (0.06, 0.34)] + arc(0.39, 0.34, 0.33, 0.34, math.pi, 2 * math.pi) + [(0.72, 1)]],
}


def segments(word):
    total = len(word) * LETTER_W + (len(word) - 1) * GAP
    left = (WIDTH / LETTER_H - total) / 2
    for i, letter in enumerate(word):
        x0 = left + i * (LETTER_W + GAP)
        for line in LETTERS[letter]:
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                yield (x0 + ax, ay), (x0 + bx, by)


def distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def png(rgba):
    rows = b"".join(b"\x00" + bytes(rgba[y * WIDTH * 4:(y + 1) * WIDTH * 4]) for y in range(HEIGHT))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def main():
    lines = list(segments("KOVALU"))
    bottom = (HEIGHT - LETTER_H) / 2
    rgba = bytearray(WIDTH * HEIGHT * 4)
    pixel = 1 / LETTER_H
    for y in range(HEIGHT):
        v = (HEIGHT - 0.5 - y - bottom) / LETTER_H
        near = [s for s in lines if min(s[0][1], s[1][1]) - 0.2 < v < max(s[0][1], s[1][1]) + 0.2]
        for x in range(WIDTH):
            u = (x + 0.5) / LETTER_H
            d = min((distance(u, v, a, b) for a, b in near), default=1.0)
            coverage = max(0.0, min(1.0, (STROKE - d) / pixel + 0.5))
            i = (y * WIDTH + x) * 4
            rgba[i:i + 4] = bytes((255, 255, 255, round(coverage * 255)))
    with open(OUT, "wb") as f:
        f.write(png(rgba))


if __name__ == "__main__":
    main()
