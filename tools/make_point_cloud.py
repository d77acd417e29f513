#!/usr/bin/env python3
"""Writes a generated point catalogue in the layout of "SDSS_GAL.dat" and "SDSS_QSO.dat": 16-byte
little-endian records of float32 right ascension and declination (degrees), distance (parsecs) and
colour value, until the end of the file. For tests and benchmarks only: no survey catalogue can be
installed here, and the default data set has none.

Points are spread evenly over the sky and uniformly in volume out to the largest distance, colour
values evenly over the given range; the seed makes the file repeatable. --hostile appends a record
with a NaN colour, one with an infinite distance and an 8-byte partial record.

usage: make_point_cloud.py OUT COUNT [--seed N] [--max-distance PC] [--colors LO HI] [--hostile]
"""
import argparse
import math
import random
import struct
import sys


def records(count, seed, max_distance, lo, hi):
    rng = random.Random(seed)
    for _ in range(count):
        ra = rng.uniform(0, 360)
        dec = math.degrees(math.asin(rng.uniform(-1, 1)))
        distance = max_distance * rng.random() ** (1 / 3)
        yield struct.pack("<4f", ra, dec, distance, rng.uniform(lo, hi))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("count", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-distance", type=float, default=2e9)
    parser.add_argument("--colors", type=float, nargs=2, default=(-0.5, 0.7))
    parser.add_argument("--hostile", action="store_true")
    arguments = parser.parse_args(argv[1:])
    with open(arguments.out, "wb") as out:
        for record in records(arguments.count, arguments.seed, arguments.max_distance, *arguments.colors):
            out.write(record)
        if arguments.hostile:
            out.write(struct.pack("<4f", 10, 20, 1e8, float("nan")))
            out.write(struct.pack("<4f", 10, 20, float("inf"), 0.1))
            out.write(struct.pack("<2f", 10, 20))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
