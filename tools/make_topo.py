#!/usr/bin/env python3
"""Writes topography sphere files: from an elevation image, or the test fixtures.

A sphere file is little-endian: {f32 height_scale, f32 radius_m, i32 nx, i32 ny}, then ny x nx
patches (row 0 northernmost, column 0 from longitude -180), each {f32 lon0, lon1, lat0, lat1,
i32 last_level} and last_level + 1 levels {i32 0, i32 cells_x, i32 cells_y, i16 samples of rows
-1 .. cells_y + 1, each of columns -1 .. cells_x + 1}, coarse to fine.

usage:
  make_topo.py --fixtures DIR
      ramp.dat: 2 x 2 patches, levels of 2 and 4 cells, height = lon + 2 lat (metres, exact at
      every sample, border included); strips.dat: 36 x 1 patches of one cell and height 0.
  make_topo.py IMAGE.pgm OUT.dat --radius M [--scale M_PER_STEP] [--patches NX NY] [--levels N]
      IMAGE is an equirectangular 16-bit binary PGM (P5, maxval > 255), north row first, west
      column at -180; samples are signed steps (values above 32767 wrap to negative).
"""

import argparse
import os
import struct
import sys


def level_block(cells_x, cells_y, sample):
    out = [struct.pack("<iii", 0, cells_x, cells_y)]
    values = [sample(r, c) for r in range(-1, cells_y + 2) for c in range(-1, cells_x + 2)]
    out.append(struct.pack("<%dh" % len(values), *values))
    return b"".join(out)


def patch_record(lon0, lon1, lat0, lat1, levels):
    """levels: list of (cells_x, cells_y, sample(lon, lat) -> int)."""
    out = [struct.pack("<ffffi", lon0, lon1, lat0, lat1, len(levels) - 1)]
    for cells_x, cells_y, height in levels:
        def sample(r, c, cells_x=cells_x, cells_y=cells_y, height=height):
            lon = lon0 + c * (lon1 - lon0) / cells_x
            lat = lat0 + r * (lat1 - lat0) / cells_y
            return height(lon, lat)
        out.append(level_block(cells_x, cells_y, sample))
    return b"".join(out)


def sphere_file(height_scale, radius, nx, ny, patch_levels):
    """patch_levels(lon0, lon1, lat0, lat1) -> level list of patch_record."""
    out = [struct.pack("<ffii", height_scale, radius, nx, ny)]
    for i in range(ny):
        lat0, lat1 = 90 - 180 * i / ny, 90 - 180 * (i + 1) / ny
        for j in range(nx):
            lon0, lon1 = -180 + 360 * j / nx, -180 + 360 * (j + 1) / nx
            out.append(patch_record(lon0, lon1, lat0, lat1, patch_levels(lon0, lon1, lat0, lat1)))
    return b"".join(out)


def ramp(lon, lat):
    return int(round(lon + 2 * lat))


def write_fixtures(directory):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "ramp.dat"), "wb") as f:
        f.write(sphere_file(1.0, 1000.0, 2, 2, lambda *_: [(2, 2, ramp), (4, 4, ramp)]))
    with open(os.path.join(directory, "strips.dat"), "wb") as f:
        f.write(sphere_file(1.0, 1000.0, 36, 1, lambda *_: [(1, 1, lambda lon, lat: 0)]))


def read_pgm16(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P5" or int(fields[3]) < 256:
        raise ValueError("not a 16-bit binary PGM")
    width, height = int(fields[1]), int(fields[2])
    raw = struct.unpack(">%dH" % (width * height), data[pos + 1:pos + 1 + 2 * width * height])
    return width, height, [v - 65536 if v > 32767 else v for v in raw]


def from_image(args):
    width, height, pixels = read_pgm16(args.image)

    def at(lon, lat):
        x = int(round((lon + 180) / 360 * width)) % width
        y = min(max(int(round((90 - lat) / 180 * (height - 1))), 0), height - 1)
        return pixels[y * width + x]

    nx, ny = args.patches
    levels = lambda *_: [(2 ** k, 2 ** k, at) for k in range(args.levels)]
    with open(args.out, "wb") as f:
        f.write(sphere_file(args.scale, args.radius, nx, ny, levels))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fixtures")
    parser.add_argument("image", nargs="?")
    parser.add_argument("out", nargs="?")
    parser.add_argument("--radius", type=float, default=6378137.0)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--patches", type=int, nargs=2, default=[180, 90])
    parser.add_argument("--levels", type=int, default=6, choices=range(1, 10))
    args = parser.parse_args()
    if args.fixtures:
        write_fixtures(args.fixtures)
    elif args.image and args.out:
        from_image(args)
    else:
        parser.print_usage(sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
