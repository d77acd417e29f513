#!/usr/bin/env python3
"""Writes the seed corpus of the received-archive fuzz target: command-record streams as a
controller queues them, encoded here by hand from the record layout (tag 0, kind, u16 id, value; all
little-endian), so that they do not come from the encoder they test.

- show: the records of a short show (modes, switch array, time zone, time, scale, orientations,
  the chart's sub-mode and the chart, a redraw);
- every_kind: one record of every kind a record carries;
- media: a media item with three per-machine paths;
- cut: the show cut inside its last record;
- odd_bytes: a byte that is no tag and a kind that no record carries, between whole records.

usage: make_archive_seeds.py [OUT_DIR]   (default: fuzz/corpus/state_archive)
"""

import os
import struct
import sys


def u16(v):
    return struct.pack("<H", v)


def string(text):
    data = text.encode("utf-8")
    return u16(len(data)) + data


def strings(items):
    return u16(len(items)) + b"".join(string(s) for s in items)


def record(kind, command_id, value=b""):
    return bytes([0, kind]) + u16(command_id) + value


def mode(m, v):
    return record(16, 19, struct.pack("<ii", m, v))


def show():
    switches = bytes([0x01, 0x20] + [0] * 10)
    return b"".join([
        mode(0, 1), mode(5, 2), mode(8, 1), mode(9, 3), mode(2, 5),
        record(5, 88, u16(len(switches)) + switches),
        mode(15, 4), mode(10, 1), mode(16, 3),
        record(8, 85, struct.pack("<f", 9.0)),
        record(10, 59, struct.pack("<d", 2460371.1486689816)),
        mode(3, 4),
        record(10, 42, struct.pack("<d", 4.848e-06)),
        record(10, 43, struct.pack("<d", 4.848e-05)),
        record(15, 74, struct.pack("<4d", 0.5, 0.5, -0.5, 0.5)),
        record(15, 75, struct.pack("<4d", 0.8, 0.6, 0, 0)),
        record(6, 21, struct.pack("<i", 6)),
        record(6, 71, struct.pack("<i", 1)),
        record(0, 91),
    ])


def media():
    return record(19, 87, bytes([2]) + string("Sky") + strings(["m0.mp4", "m1.mp4", "m2.mp4"]))


def every_kind():
    return b"".join([
        record(0, 92),
        record(1, 13, string("HIP_32349")),
        record(2, 3, strings(["GROUP", "SUN_DISP", ""])),
        record(4, 101, b"\x01"),
        record(5, 88, u16(12) + bytes(range(12))),
        record(6, 46, struct.pack("<i", 2)),
        record(7, 109, struct.pack("<q", 123456789)),
        record(8, 51, struct.pack("<f", 1.5)),
        record(10, 59, struct.pack("<d", 2451545.0)),
        record(11, 84, struct.pack("<2f", 139.7, 35.7)),
        record(12, 84, struct.pack("<2d", 1.0, 2.0)),
        record(13, 108, struct.pack("<3f", 0.1, 0.2, 0.3)),
        record(14, 105, struct.pack("<3d", 1.0, -2.0, 3.0)),
        record(15, 106, struct.pack("<4d", 1, 0, 0, 0)),
        mode(17, 0),
        media(),
    ])


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus",
                                                     "state_archive")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "show": show(),
        "every_kind": every_kind(),
        "media": media(),
        "cut": show()[:-2],
        "odd_bytes": record(0, 91) + b"\xf0" + record(0, 92) + bytes([0, 17]) + u16(60) + record(0, 91),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
