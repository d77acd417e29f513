"""The generated tables of the galactic centre: the black hole's deflection table against the
weak-field series, the cluster model's size and ranges, and the maser marker strip."""
import math
import os
import struct
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import make_cluster_model  # noqa: E402
import make_maser_markers  # noqa: E402
import make_ref_angles  # noqa: E402


def weak_field(x):
    return 2 / x + (15 * math.pi / 16) / x ** 2 + (16 / 3) / x ** 3


class RefAngles(unittest.TestCase):
    def setUp(self):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "ref_angle.dat")
            self.assertEqual(make_ref_angles.main(["make_ref_angles", path, "400"]), 0)
            with open(path, encoding="ascii") as f:
                self.rows = [tuple(map(float, line.split())) for line in f]

    def test_weak_field_far_out(self):
        far = [(x, a) for x, a in self.rows if x >= 100]
        self.assertGreater(len(far), 50)
        for x, a in far:
            self.assertAlmostEqual(a, weak_field(x), delta=1e-6, msg=x)

    def test_ascending_and_unbounded_towards_capture(self):
        xs = [x for x, _ in self.rows]
        self.assertEqual(xs, sorted(xs))
        self.assertAlmostEqual(xs[0], 2.6, places=6)
        self.assertAlmostEqual(xs[-1], 1e4, delta=1)
        angles = [a for _, a in self.rows]
        self.assertTrue(all(a > b for a, b in zip(angles, angles[1:])))
        closer = [make_ref_angles.deflection(make_ref_angles.CAPTURE + 10.0 ** -k) for k in (2, 4, 6, 8)]
        self.assertTrue(all(b - a > 1 for a, b in zip(closer, closer[1:])), closer)

    def test_photon_sphere_limit(self):
        # Closest approach at 1.5 R_s is the capture limit 3 sqrt(3) / 2.
        u0 = make_ref_angles.closest_approach(make_ref_angles.CAPTURE + 1e-9)
        self.assertAlmostEqual(u0, 2 / 3, places=3)


class ClusterModel(unittest.TestCase):
    def test_count_ranges_and_repeatability(self):
        with tempfile.TemporaryDirectory() as scratch:
            paths = [os.path.join(scratch, name) for name in ("a.dat", "b.dat")]
            for path in paths:
                self.assertEqual(make_cluster_model.main(["make_cluster_model", path, "3000"]), 0)
            with open(paths[0], "rb") as f:
                data = f.read()
            with open(paths[1], "rb") as f:
                self.assertEqual(f.read(), data)
        n = struct.unpack("<i", data[:4])[0]
        self.assertEqual(n, 3000)
        self.assertEqual(len(data), 4 + 20 * n)
        tidal = make_cluster_model.TIDAL_PC / make_cluster_model.RADIUS_PC
        stars = [struct.unpack("<5f", data[4 + 20 * i: 24 + 20 * i]) for i in range(n)]
        radii = sorted(math.sqrt(x * x + y * y + z * z) for x, y, z, _, _ in stars)
        self.assertLess(radii[-1], tidal)
        self.assertLess(radii[n // 2], 3)
        magnitudes = [m for _, _, _, m, _ in stars]
        self.assertGreater(min(magnitudes), 11)
        self.assertGreater(sum(m < 13.5 for m in magnitudes), 10)


class MaserMarkers(unittest.TestCase):
    def test_strip_of_seven_cells(self):
        data = make_maser_markers.picture()
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", data[16:24])
        self.assertEqual((width, height), (7 * make_maser_markers.CELL, make_maser_markers.CELL))


if __name__ == "__main__":
    unittest.main()
