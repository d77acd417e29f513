"""The default data set's converter on the small sources of tests/fixtures/tools/sources."""
import io
import json
import os
import shutil
import struct
import sys
import tempfile
import unittest
from contextlib import redirect_stderr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import make_default_data  # noqa: E402
import make_illustrations  # noqa: E402
from default_data import asterisms, boundaries, names, rings, satellites, small_bodies, stars  # noqa: E402
from default_data.sources import source_path  # noqa: E402

SOURCES = os.path.join(ROOT, "tests", "fixtures", "tools", "sources")


def load_json(name):
    with open(source_path(SOURCES, name), encoding="utf-8") as source:
        return json.load(source)


def fixture_records():
    d3 = stars.read_d3_stars(source_path(SOURCES, "stars.14.json"))
    kstars = stars.read_kstars_stars(source_path(SOURCES, "stars.dat"))
    return stars.build_hip_records(d3, kstars, load_json("starnames.json"))


class HipRecords(unittest.TestCase):
    def test_sirius_record_byte_for_byte(self):
        records, _ = fixture_records()
        sirius = next(r for r in records if r.hip == 32349)
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "hip.dat")
            stars.write_hip_dat(path, [sirius])
            with open(path, "rb") as written:
                data = written.read()
        f32 = lambda x: struct.pack("<f", x)  # noqa: E731
        expected = (struct.pack("<i", 32349) + f32(101.2872) + f32(-16.7161) + f32(379.2) + f32(0) + f32(0)
                    + f32(0) + f32(-1.44) + f32(0.009)
                    + b"A" + b"\x00" + b"\x01" + struct.pack("<h", 9) + b"\x00" + b"\xff" + bytes([11]) + b"A")
        self.assertEqual(len(expected), 45)
        self.assertEqual(data, expected)

    def test_match_rules(self):
        records, left_out = fixture_records()
        by_hip = {r.hip: r for r in records}
        reasons = {star.hip: reason for star, reason in left_out}
        cases = [
            # hip, kept, parallax or reason
            (100, True, 20.0),           # 25 arcseconds away, 0.3 mag off: taken
            (200, False, "no match"),    # 10 arcseconds away but 1 mag off: refused
            (300, False, "fainter than V 9"),
            (400, False, "no parallax"),
            (500, True, 40.0),           # the nearer of two neighbours within the limits
            (600, True, 100.0),          # -10 degrees of right ascension is 350
        ]
        for hip, kept, expected in cases:
            with self.subTest(hip=hip):
                if kept:
                    self.assertEqual(by_hip[hip].parallax, expected)
                else:
                    self.assertNotIn(hip, by_hip)
                    self.assertEqual(reasons[hip], expected)
        # Position, V and B-V come from d3-celestial; B-V from kstars-data only when d3 has none.
        self.assertEqual((by_hip[100].dec, by_hip[100].v, by_hip[100].bv), (20.0, 5.0, 0.5))
        self.assertEqual((by_hip[500].bv, by_hip[500].spectral_class, by_hip[500].spectral_subclass),
                         (0.7, ord("M"), 0))
        self.assertEqual(by_hip[600].ra, 350.0)

    def test_designations(self):
        records, _ = fixture_records()
        by_hip = {r.hip: r for r in records}
        kappa2 = by_hip[100]
        self.assertEqual((kappa2.bayer, kappa2.bayer_superscript, kappa2.flamsteed, kappa2.constellation,
                          kappa2.component), (9, 2, -1, 48, " "))
        sixty_one = by_hip[600]
        self.assertEqual((sixty_one.bayer, sixty_one.flamsteed, sixty_one.constellation, sixty_one.component),
                         (255, 61, 57, "B"))
        unnamed = by_hip[500]
        self.assertEqual((unnamed.bayer, unnamed.flamsteed, unnamed.constellation), (255, -1, 255))


class Constellations(unittest.TestCase):
    def test_vertices_resolve_to_catalogue_stars(self):
        records, _ = fixture_records()
        lines = load_json("constellations.lines.json")["features"]
        labels = load_json("constellations.json")["features"]
        document, unresolved = asterisms.build_asterisms(lines, labels, records)
        figures = {a["Key"]: a for a in document[asterisms.GROUP]}
        # The vertex 4 arcseconds from HIP 600 (given at RA -10) names it.
        self.assertEqual(figures["CNST_CMa"]["Lines"], [["HIP_32349", "HIP_600"]])
        self.assertEqual(figures["CNST_CMa"]["LabelKey"], "CNST_CMa")
        self.assertEqual(figures["CNST_CMa"]["LabelPos"], [260.0, -22.0])
        # Serpens' two figures make one asterism; a vertex with no star near stays a fixed point.
        self.assertEqual(figures["CNST_Ser"]["Lines"],
                         [["HIP_100", "EQU(50.0000,50.0000)"], ["HIP_500", "HIP_100"]])
        self.assertEqual(unresolved, 1)


class Boundaries(unittest.TestCase):
    def test_rings_closed_cut_short_and_labelled(self):
        document = boundaries.build_boundaries(load_json("constellations.bounds.json")["features"])
        figures = {a["Key"]: a for a in document[boundaries.GROUP]}
        self.assertEqual(set(figures), {"CNST_Ori", "CNST_Ser"})
        self.assertEqual(len(figures["CNST_Ser"]["Lines"]), 2)  # the two parts in one constellation
        for figure in figures.values():
            for line in figure["Lines"]:
                self.assertEqual(line[0], line[-1])
                points = [tuple(float(v) for v in p[4:-1].split(",")) for p in line]
                for (ra0, dec0), (ra1, dec1) in zip(points, points[1:]):
                    self.assertLessEqual(abs((ra1 - ra0 + 180) % 360 - 180), boundaries.MAX_STEP_DEG + 1e-6)
                    self.assertLessEqual(abs(dec1 - dec0), boundaries.MAX_STEP_DEG + 1e-6)
        # Across 0 h the short way: 179 to 181 degrees takes one step, not a lap.
        wrapped = figures["CNST_Ser"]["Lines"][1]
        self.assertLess(len(wrapped), 20)
        ra, dec = figures["CNST_Ori"]["LabelPos"]
        self.assertAlmostEqual(ra, 280.0, places=3)
        self.assertAlmostEqual(dec, 0.0, places=3)
        self.assertEqual(figures["CNST_Ori"]["LabelKey"], "CNST_Ori")


class Illustrations(unittest.TestCase):
    DESCRIPTION = """# one record of each shape
constellation Ori 90 0 1
polyline 0 0 1 0 1 1
nurbs 1 | 0 0 1 1 | 0 0 1 0
circle 0 0 1
ellipse 0 0 0 2 0.5
end
"""

    def test_record_layout(self):
        data = make_illustrations.records(io.StringIO(self.DESCRIPTION))
        self.assertEqual(data[0], 3)
        self.assertEqual(data[1:4], b"Ori")
        distance, *m = struct.unpack_from("<10f", data, 4)
        self.assertEqual(distance, 1)
        # Facing RA 90: x toward the west (-x of the equator), y north, the centre along +y.
        self.assertEqual([round(v, 6) + 0 for v in m], [1, 0, 0, 0, 0, 1, 0, 1, 0])
        offset = 4 + 40
        types = []
        while True:
            kind, = struct.unpack_from("<i", data, offset)
            offset += 4
            if kind == 0:
                break
            types.append(kind)
            count, = struct.unpack_from("<i", data, offset)
            self.assertEqual(count, 1)
            offset += 4
            if kind == 1:
                n, = struct.unpack_from("<i", data, offset)
                offset += 4 + 8 * n
            elif kind == 2:
                _, k = struct.unpack_from("<ii", data, offset)
                offset += 8 + 4 * k
                q, = struct.unpack_from("<i", data, offset)
                offset += 4 + 8 * q
            else:
                offset += 12 if kind == 3 else 20
        self.assertEqual(types, [1, 2, 3, 4])
        self.assertEqual(offset, len(data))

    def test_descriptions_that_break_a_limit(self):
        for bad in ("constellation Ori 0 0 1\nnurbs 2 | 0 1 | 0 0 1 0\nend\n",
                    "constellation Ori 0 0 1\nellipse 0 0 0 0 1\nend\n",
                    "constellation " + "x" * 64 + " 0 0 1\nend\n",
                    "constellation Ori 0 0 1\ncircle 0 0\nend\n",
                    "constellation Ori 0 0 1\ncircle 0 0 1\n"):
            with self.assertRaises(make_illustrations.DescriptionError, msg=bad):
                make_illustrations.records(io.StringIO(bad))

    def test_project_description_converts(self):
        path = os.path.join(ROOT, "tools", "default_data", "constellation_illustrations.txt")
        with open(path, encoding="utf-8") as description:
            self.assertGreater(len(make_illustrations.records(description)), 0)


class Names(unittest.TestCase):
    def test_tables_hold_catalogue_stars_only(self):
        table = names.star_name_table(load_json("starnames.json"), {32349, 600}, "name")
        self.assertEqual(table, {"HIP_32349": "Sirius", "HIP_600": "Test Star"})
        self.assertEqual(names.star_name_table(load_json("starnames.json"), {32349, 600}, "ja"),
                         {"HIP_32349": "シリウス"})
        constellations = names.constellation_name_table(load_json("constellations.json")["features"], "ja")
        self.assertEqual(constellations["CNST_CMa"], "おおいぬ座")


def asterism_names():
    """The English names of the program's asterisms, compared as star names are."""
    with open(os.path.join(ROOT, "data", "locale", "ui_strings_en.txt"), encoding="utf-8") as table:
        return {names.same_name(line.split(": ", 1)[1]) for line in table if line.startswith("AST_")}


class ConstellationNames(unittest.TestCase):
    # The fixture's entries carry the source's faults: meanings that are asterisms' names ("Big Dipper"),
    # one meaning on two constellations ("Compass"), Serpens in two parts, a spelling that is not the IAU's.
    def test_english_labels_are_the_iau_names(self):
        english = names.constellation_name_tables(load_json("constellations.json")["features"])["en"]
        self.assertEqual(english, {"CNST_CMa": "Canis Major", "CNST_UMa": "Ursa Major", "CNST_Cir": "Circinus",
                                   "CNST_Pyx": "Pyxis", "CNST_CrA": "Corona Australis", "CNST_Ser": "Serpens"})
        spelled = [names.same_name(text) for text in english.values()]
        self.assertEqual(len(spelled), len(set(spelled)))
        self.assertEqual(set(spelled) & asterism_names(), set())

    def test_other_languages_keep_their_own_names(self):
        japanese = names.constellation_name_tables(load_json("constellations.json")["features"])["ja"]
        cases = [("CNST_UMa", "おおぐま座"), ("CNST_Cir", "コンパス座"), ("CNST_Ser", "へび座"),
                 ("CNST_Pyx", "Pyxis")]  # no name of its own: the English one
        for key, name in cases:
            self.assertEqual(japanese[key], name, key)
        self.assertEqual(len(japanese), 6)


class OneNamePerStar(unittest.TestCase):
    # Names as the source gives them: some on several stars, one only another star's name spelled
    # otherwise, one whose other spelling no catalogue star has.
    NAMES = {
        "1": {"name": "Shared", "ja": "シェア", "ar": "\u200eمشترك\u200e"},
        "2": {"name": "Shared"},
        "3": {"name": "Tied"},
        "4": {"name": "tied"},
        "17448": {"name": "Atik"},
        "18246": {"name": "Atik", "ja": "アティク", "ar": "\u200eعاتق\u200e"},
        "5": {"name": "KeKouan"},
        "6": {"name": "Ke Kwan"},
        "7": {"name": "Barani"},
        "8": {"name": "Deneb", "ja": "デネブ", "ar": "\u200eذنب\u200e"},
        "9": {"name": "Dheneb", "ja": "デネブ"},
        "10": {"name": "Not In The Catalogue"},
    }
    MAGNITUDES = {1: 4.0, 2: 2.0, 3: 5.0, 4: 3.0, 17448: 3.8, 18246: 2.8, 5: 2.7, 6: 3.1, 7: 5.2, 8: 1.3, 9: 3.4}

    def test_each_name_on_one_star(self):
        tables = names.star_name_tables(self.NAMES, self.MAGNITUDES)
        cases = [
            # key, English, Japanese
            ("HIP_1", "Shared", "シェア"),     # the source's main entry, though fainter
            ("HIP_2", None, None),
            ("HIP_3", None, None),
            ("HIP_4", "tied", "tied"),         # equal entries, letter case aside: the brighter star
            ("HIP_17448", "Atik", "Atik"),     # the IAU's holder, though the source describes it less
            ("HIP_18246", None, None),         # losing its English name it loses the Japanese one too
            ("HIP_5", None, None),             # another star's name spelled otherwise
            ("HIP_6", "Ke Kwan", "Ke Kwan"),
            ("HIP_7", "Barani", "Barani"),     # no star has the other spelling
            ("HIP_8", "Deneb", "デネブ"),
            ("HIP_9", "Dheneb", "Dheneb"),     # its Japanese name is another star's: the English one
            ("HIP_10", None, None),
        ]
        for key, english, japanese in cases:
            with self.subTest(key=key):
                self.assertEqual(tables["en"].get(key), english)
                self.assertEqual(tables["ja"].get(key), japanese)
        for language, table in tables.items():
            spelled = [names.same_name(text) for text in table.values()]
            self.assertEqual(len(spelled), len(set(spelled)), language)

    def test_selection_of_bright_named_stars(self):
        table = {"HIP_8": "Deneb", "HIP_4": "tied", "HIP_6": "Ke Kwan", "HIP_1": "Shared"}
        self.assertEqual(names.selected_named_stars(table, self.MAGNITUDES, 3.1), ["HIP_8", "HIP_4", "HIP_6"])

    def test_stars_only_build_from_the_sources(self):
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(make_default_data.main(["--stars-only", "--sources", SOURCES, "--out", out]), 0)
            tables = {}
            for language in ("en", "ja"):
                with open(os.path.join(out, "locale", f"star_names_{language}.txt"), encoding="utf-8") as f:
                    tables[language] = dict(line.rstrip("\n").split(": ", 1) for line in f
                                            if line.startswith("HIP_"))
            self.assertEqual(tables["en"], {"HIP_1001": "Polar One", "HIP_1004": "Ke Kwan", "HIP_1005": "Deneb",
                                            "HIP_1006": "Dheneb", "HIP_32349": "Sirius", "HIP_600": "Test Star"})
            self.assertEqual((tables["ja"]["HIP_1005"], tables["ja"]["HIP_1006"]), ("デネブ", "Dheneb"))
            with open(os.path.join(out, make_default_data.NAMED_STAR_SELECTION), encoding="utf-8") as f:
                keys = [line.split("//")[0].strip() for line in f if line.strip() and not line.startswith("//")]
            self.assertEqual(keys, ["HIP_32349", "HIP_1005", "HIP_1001", "HIP_600", "HIP_1006", "HIP_1004"])
            self.assertTrue(os.path.exists(os.path.join(out, "hip.dat")))
            self.assertFalse(os.path.exists(os.path.join(out, make_default_data.STAMP)))


class SolarFiles(unittest.TestCase):
    def test_small_objects(self):
        lines = small_bodies.small_object_lines(source_path(SOURCES, "asteroids.dat"))
        by_key = {line.split(":")[0]: line.split(":", 1)[1].split(", ") for line in lines}
        # The hyperbolic body and the one without an eccentricity are left out.
        self.assertEqual(sorted(by_key), ["MP_1", "MP_10199", "MP_1036", "MP_136199", "MP_2020_KQ11"])
        ceres = by_key["MP_1"]
        self.assertEqual(ceres[:8], [" 1", "2459800.5", "334.3272", "73.5316", "80.2664", "10.5868", ".0786",
                                     ceres[7]])
        self.assertAlmostEqual((0.985607669 / float(ceres[7])) ** (2 / 3), 2.7666, places=9)
        types = {key: (int(v[8]), int(v[9])) for key, v in by_key.items()}
        self.assertEqual(types, {"MP_1": (0, 1), "MP_1036": (1, 0), "MP_10199": (10, 0), "MP_136199": (11, 1),
                                 "MP_2020_KQ11": (12, 0)})

    def test_satellites(self):
        records = satellites.satellite_records()
        self.assertTrue(records[0].startswith("SAT_E_MOON: PLNT_EARTH, I, \"moon.jpg\""))
        self.assertIn("ORBIT_MOON", records[0])
        io_values = next(r for r in records if r.startswith("SAT_J_IO:")).split(": ", 1)[1].split(", ")
        self.assertEqual(len(io_values), 22)
        self.assertEqual(io_values[7], "ORBIT_LAPLACE")
        # The periapsis advances and the node regresses.
        self.assertEqual((io_values[17], io_values[18]), ("1.625", "-7.420"))
        self.assertEqual((io_values[19], io_values[20]), ("268.057", "64.495"))

    def test_ring_profile(self):
        profile = rings.ring_tau_profile()
        self.assertEqual(len(profile), 2048)
        radius = lambda i: (rings.INNER + i * (rings.OUTER - rings.INNER) / 2047) * rings.SATURN_RADIUS_KM  # noqa
        for km, tau in ((80000, 0.1), (105000, 2.0), (120000, 0.1), (128000, 0.6), (133589, 0.0),
                        (139000, 0.0)):
            with self.subTest(km=km):
                nearest = min(range(2048), key=lambda i: abs(radius(i) - km))
                self.assertEqual(profile[nearest], tau)
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "saturn_ring_tau.dat")
            rings.write_ring_tau(path)
            self.assertEqual(os.path.getsize(path), 8192)


class Converter(unittest.TestCase):
    def test_missing_source_names_the_package(self):
        with tempfile.TemporaryDirectory() as scratch:
            sources = os.path.join(scratch, "sources")
            shutil.copytree(SOURCES, sources)
            os.remove(os.path.join(sources, "kstars-data", "usr", "share", "kstars", "stars.dat"))
            errors = io.StringIO()
            with redirect_stderr(errors):
                status = make_default_data.main(["--sources", sources, "--tools", scratch, "--out", scratch])
            self.assertEqual(status, 1)
            self.assertIn("missing source stars.dat: fetch the package kstars-data", errors.getvalue())
            self.assertIn("scripts/install-deps data", errors.getvalue())
            self.assertFalse(os.path.exists(os.path.join(scratch, make_default_data.STAMP)))

    def test_stamp_decides_whether_to_convert(self):
        with tempfile.TemporaryDirectory() as out:
            for name in make_default_data.generated_files():
                os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
                open(os.path.join(out, name), "w").close()
            stamp = os.path.join(out, make_default_data.STAMP)
            versions = {"kstars-data": "1:0-test", "d3-celestial": "0.0.1"}
            with open(stamp, "w") as f:
                f.write(make_default_data.stamp_text(versions))
            self.assertTrue(make_default_data.is_current(out, SOURCES))
            self.assertTrue(make_default_data.is_current(out, os.path.join(out, "no-cache")))
            with open(stamp, "w") as f:
                f.write(make_default_data.stamp_text({**versions, "d3-celestial": "0.0.2"}))
            self.assertFalse(make_default_data.is_current(out, SOURCES))
            with open(stamp, "w") as f:
                f.write(make_default_data.stamp_text(versions).replace("converter ", "converter 0"))
            self.assertFalse(make_default_data.is_current(out, SOURCES))
            os.remove(os.path.join(out, "hip.dat"))
            self.assertFalse(make_default_data.is_current(out, SOURCES))


if __name__ == "__main__":
    unittest.main()
