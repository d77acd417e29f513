#!/usr/bin/env python3
"""Writes the constellation illustration file ("cnst_illust.dat") from a text description.

Each record starts with "constellation NAME RA DEC DISTANCE": the drawing plane faces the sky at
(RA, DEC) degrees, DISTANCE away in the units of the 2-D coordinates, x toward the west and y toward
the north, so that a shape looks on the sky as it is drawn. Then one shape per line, in plane units:
  polyline X Y X Y ...
  nurbs DEGREE | K1 K2 ... | X Y X Y ...      (knots, then control points of weight 1)
  circle CX CY R
  ellipse CX CY AX AY RATIO                   (semi-major axis vector, minor-to-major ratio)
and "end". Blank lines and lines starting with "#" are skipped.

usage: make_illustrations.py DESCRIPTION.txt OUT.dat
"""
import math
import struct
import sys

MAX_NAME, MAX_POINTS, MAX_KNOTS = 63, 2000, 1000
TYPES = {"polyline": 1, "nurbs": 2, "circle": 3, "ellipse": 4}


class DescriptionError(Exception):
    pass


def placement(ra_deg, dec_deg):
    """Row-major 3 x 3 with the columns west, north and the centre direction (equatorial)."""
    a, d = math.radians(ra_deg), math.radians(dec_deg)
    west = (math.sin(a), -math.cos(a), 0.0)
    north = (-math.sin(d) * math.cos(a), -math.sin(d) * math.sin(a), math.cos(d))
    centre = (math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d))
    return [west[r] if c == 0 else north[r] if c == 1 else centre[r] for r in range(3) for c in range(3)]


def numbers(words, line_number):
    try:
        return [float(w) for w in words]
    except ValueError as error:
        raise DescriptionError(f"line {line_number}: {error}") from None


def shape_bytes(kind, words, line_number):
    """One element of one shape: the type, a count of 1 and the shape's data."""
    if kind == "nurbs":
        parts = " ".join(words).split("|")
        if len(parts) != 3:
            raise DescriptionError(f"line {line_number}: nurbs DEGREE | KNOTS | POINTS")
        degree = int(parts[0])
        knots, points = numbers(parts[1].split(), line_number), numbers(parts[2].split(), line_number)
        q = len(points) // 2
        if len(points) % 2 or len(knots) != q + degree + 1 or len(knots) > MAX_KNOTS or q > MAX_KNOTS:
            raise DescriptionError(f"line {line_number}: a curve of degree {degree} with {q} points takes "
                                   f"{q + degree + 1} knots (at most {MAX_KNOTS})")
        data = struct.pack("<ii", degree, len(knots)) + struct.pack(f"<{len(knots)}f", *knots)
        data += struct.pack("<i", q) + struct.pack(f"<{len(points)}f", *points)
    else:
        values = numbers(words, line_number)
        expected = {"polyline": None, "circle": 3, "ellipse": 5}[kind]
        if expected is None:
            if len(values) % 2 or not 2 <= len(values) // 2 <= MAX_POINTS:
                raise DescriptionError(f"line {line_number}: a polyline takes 2 to {MAX_POINTS} points")
            data = struct.pack("<i", len(values) // 2) + struct.pack(f"<{len(values)}f", *values)
        else:
            if len(values) != expected:
                raise DescriptionError(f"line {line_number}: {kind} takes {expected} numbers")
            if kind == "ellipse" and values[2] == 0 and values[3] == 0:
                raise DescriptionError(f"line {line_number}: an ellipse needs an axis")
            data = struct.pack(f"<{expected}f", *values)
    return struct.pack("<ii", TYPES[kind], 1) + data


def records(lines):
    """The file's bytes, record by record."""
    out, current = bytearray(), None
    for number, raw in enumerate(lines, 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "constellation":
            if current is not None or len(words) != 5:
                raise DescriptionError(f"line {number}: constellation NAME RA DEC DISTANCE, after an end")
            name = words[1].encode("ascii")
            if not 1 <= len(name) <= MAX_NAME:
                raise DescriptionError(f"line {number}: a name of 1 to {MAX_NAME} letters")
            ra, dec, distance = numbers(words[2:], number)
            current = bytearray(struct.pack("<b", len(name)) + name + struct.pack("<f", distance))
            current += struct.pack("<9f", *placement(ra, dec))
        elif words[0] == "end" and current is not None:
            out += current + struct.pack("<i", 0)
            current = None
        elif words[0] in TYPES and current is not None:
            current += shape_bytes(words[0], words[1:], number)
        else:
            raise DescriptionError(f"line {number}: unexpected {words[0]!r}")
    if current is not None:
        raise DescriptionError("the last record has no end")
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as description:
        data = records(description)
    with open(argv[2], "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
