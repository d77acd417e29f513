"""The star files of the default data set as built in data/; skipped where it is not built, and the
comparisons with the sources where they are not fetched, unless KOVALU_REQUIRE_DEFAULT_DATA is set
(scripts/test sets it after building both): then what is missing fails."""
import json
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import make_default_data  # noqa: E402
from default_data import asterisms, names, stars  # noqa: E402
from default_data.sources import MissingSource, source_path  # noqa: E402

DATA = os.path.join(ROOT, "data")
CACHE = os.path.join(ROOT, "build", "data-sources")
REQUIRED = bool(os.environ.get("KOVALU_REQUIRE_DEFAULT_DATA"))


@unittest.skipUnless(REQUIRED or os.path.exists(os.path.join(DATA, make_default_data.STAMP)),
                     "the default data set is not built (bash scripts/run builds it)")
class BuiltStars(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = {row[0]: row for row in stars.read_hip_dat(os.path.join(DATA, "hip.dat"))}

    def test_sirius_and_vega(self):
        hip, ra, dec, parallax, v, bv = self.rows[32349]
        self.assertAlmostEqual(parallax, 379.2, places=4)
        self.assertAlmostEqual(v, -1.44, places=5)
        self.assertAlmostEqual(bv, 0.009, places=6)
        self.assertAlmostEqual(self.rows[91262][3], 128.9, places=4)

    def test_every_constellation_vertex_names_a_catalogue_star(self):
        with open(os.path.join(DATA, make_default_data.ASTERISM_FILE), encoding="utf-8") as source:
            document = json.load(source)
        figures = document[asterisms.GROUP]
        self.assertEqual(len(figures), 88)
        fixed = []
        for figure in figures:
            for line in figure["Lines"]:
                for point in line:
                    if point.startswith("HIP_"):
                        self.assertIn(int(point[4:]), self.rows, point)
                    else:
                        fixed.append(point)
        # Xi Ursae Majoris has no parallax in kstars-data and so is not in the catalogue.
        self.assertEqual(fixed, ["EQU(169.5468,31.5308)"])

    def test_each_star_name_on_one_star(self):
        for language in ("en", "ja"):
            with open(os.path.join(DATA, "locale", f"star_names_{language}.txt"), encoding="utf-8") as f:
                texts = [line.split(": ", 1)[1].strip() for line in f if line.startswith("HIP_")]
            spelled = [names.same_name(text) for text in texts]
            self.assertEqual(sorted(t for t in set(spelled) if spelled.count(t) > 1), [], language)

    def test_each_constellation_named_apart_from_the_asterisms(self):
        with open(os.path.join(DATA, make_default_data.ASTERISM_FILE), encoding="utf-8") as source:
            keys = {figure["LabelKey"] for figure in json.load(source)[asterisms.GROUP]}
        with open(os.path.join(DATA, "locale", "ui_strings_en.txt"), encoding="utf-8") as table:
            asterism_names = {names.same_name(line.split(": ", 1)[1]) for line in table if line.startswith("AST_")}
        tables = {}
        for language in ("en", "ja"):
            with open(os.path.join(DATA, "locale", f"constellation_names_{language}.txt"), encoding="utf-8") as f:
                tables[language] = dict(line.rstrip("\n").split(": ", 1) for line in f if line.startswith("CNST_"))
            self.assertEqual(set(tables[language]), keys, language)
            spelled = [names.same_name(text) for text in tables[language].values()]
            self.assertEqual(len(set(spelled)), 88, language)
            self.assertEqual(set(spelled) & asterism_names, set(), language)
        self.assertEqual([tables[language]["CNST_UMa"] for language in ("en", "ja")], ["Ursa Major", "おおぐま座"])

    def test_every_bright_source_star_is_present(self):
        try:
            d3 = stars.read_d3_stars(source_path(CACHE, "stars.14.json"))
        except MissingSource:
            if REQUIRED:
                raise
            self.skipTest("the sources are not fetched")
        missing = sorted(s.hip for s in d3 if s.v <= 6.5 and s.hip not in self.rows)
        # The stars to V 6.5 that kstars-data gives no positive parallax, which the loader could not place.
        self.assertEqual(missing, [31067, 51192, 52827, 53260, 53589, 55203, 61703, 64094, 65129, 67861, 74941,
                                   78727, 99457, 115125])


if __name__ == "__main__":
    unittest.main()
