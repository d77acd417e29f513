#!/usr/bin/env python3
"""Writes the hand-made fixtures of tests/fixtures/solar/: ".ppi" trajectories and two tiny textures.

Every good record samples the cubic track() below at four increasing times, so a reader that
interpolates exactly gives track(t) back anywhere inside a record.

- three_records_and_junk.ppi: three records sharing their end times, then 40 bytes that are no record;
- bad_records.ppi: four good records with bad ones between them: two equal sample times, a record that
  starts before the previous one ends, a NaN coordinate, times that decrease;
- cut_record.ppi: 100 bytes, no whole record;
- irregular.ppi: 300 records of random lengths (0.25 to 20 days) with a few gaps, for the search;
- textures/mars_normal.png and textures/earth_japan.png: 2 x 2 RGB pictures standing for two of the
  body textures, the others being missing;
- rings/saturn_ring_tau.dat: 2048 little-endian floats rising evenly from -1 to 7 (both ends outside
  the optical depths the texture keeps); rings/short_tau.dat: 100 floats of 2.5;
- rings/saturn_rings.png: a 64 x 1 RGB ramp, pixel i = (4 i, 255 - 4 i, 128); rings/damaged.png: a PNG
  cut off inside its image data.

Mars.ppi beside them comes from ERFA through the C++ generator (cmake -DKVL_TOOLS=ON):
  make_ppi Mars 2451000.5 2452000.5 8 tests/fixtures/solar/Mars.ppi

usage: make_solar_fixtures.py [FIXTURE_DIR]   (default: tests/fixtures/solar)
"""

import os
import random
import struct
import sys
import zlib

J2000 = 2451545.0


def track(t):
    """km from the barycentre: a cubic in days from J2000 per axis."""
    u = t - J2000
    return (1.5e8 + 2.0e5 * u - 3.0 * u * u + 0.002 * u ** 3,
            -4.0e7 + 1.0e5 * u + 1.5 * u * u - 0.001 * u ** 3,
            2.0e6 - 50.0 * u + 0.25 * u * u)


def record(times, xyz=None):
    points = [track(t) for t in times] if xyz is None else xyz
    values = list(times) + [p[0] for p in points] + [p[1] for p in points] + [p[2] for p in points]
    return struct.pack("<16d", *values)


def even(t0, span):
    return [t0, t0 + span / 3, t0 + 2 * span / 3, t0 + span]


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def bad_records():
    nan_point = [track(t) for t in even(J2000 + 6, 3)]
    nan_point[2] = (float("nan"), nan_point[2][1], nan_point[2][2])
    return b"".join([
        record(even(J2000, 3)),
        record([J2000 + 3, J2000 + 4, J2000 + 4, J2000 + 6]),  # two equal sample times
        record(even(J2000 + 3, 3)),
        record(even(J2000 + 5, 3)),  # starts before the previous record ends
        record(even(J2000 + 6, 3), nan_point),
        record(even(J2000 + 6, 3)),
        record([J2000 + 12, J2000 + 11, J2000 + 10, J2000 + 9]),  # times decrease
        record(even(J2000 + 9, 3)),
    ])


def irregular():
    rng = random.Random(20)
    t, records = J2000 - 1000, []
    for _ in range(300):
        if rng.random() < 0.03:
            t += rng.uniform(0.5, 5)  # a gap
        span = rng.uniform(0.25, 20)
        records.append(record(even(t, span)))
        t += span
    return b"".join(records)


def png_rgb(width, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b""))


def png_2x2(rgb):
    return png_rgb(2, [bytes(rgb) * 2] * 2)


def ring_fixtures(directory):
    os.makedirs(os.path.join(directory, "rings"), exist_ok=True)
    ramp = [-1 + 8 * i / 2047 for i in range(2048)]
    write(directory, "rings/saturn_ring_tau.dat", struct.pack("<2048f", *ramp))
    write(directory, "rings/short_tau.dat", struct.pack("<100f", *([2.5] * 100)))
    colours = png_rgb(64, [b"".join(bytes((4 * i, 255 - 4 * i, 128)) for i in range(64))])
    write(directory, "rings/saturn_rings.png", colours)
    write(directory, "rings/damaged.png", colours[:60])


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "solar")
    os.makedirs(directory, exist_ok=True)
    three = b"".join(record(even(J2000 + 3 * k, 3)) for k in range(3))
    write(directory, "three_records_and_junk.ppi", three + bytes(range(40)))
    write(directory, "bad_records.ppi", bad_records())
    write(directory, "cut_record.ppi", record(even(J2000, 3))[:100])
    write(directory, "irregular.ppi", irregular())
    os.makedirs(os.path.join(directory, "textures"), exist_ok=True)
    write(directory, "textures/mars_normal.png", png_2x2((128, 128, 255)))
    write(directory, "textures/earth_japan.png", png_2x2((40, 120, 60)))
    ring_fixtures(directory)


if __name__ == "__main__":
    main()
