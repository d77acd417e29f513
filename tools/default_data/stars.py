"""The star catalogue "hip.dat": d3-celestial's stars (HIP number, position, V, B-V) matched to the
Hipparcos-Tycho stars of kstars-data (parallax, spectral type, multiplicity)."""
import json
import math
import struct
from dataclasses import dataclass

from .constellations import CONSTELLATION_ABBREVIATIONS

# Little-endian, packed, 45 bytes: HIP, RA, Dec, parallax, its error, two unused floats, V, B-V,
# class letter, subclass, multiple flag, Flamsteed, Bayer letter, Bayer superscript, constellation,
# component.
HIP_RECORD = struct.Struct("<i8fBbBhBbBB")
assert HIP_RECORD.size == 45

MATCH_RADIUS_ARCSEC = 30.0
MATCH_MAGNITUDE = 0.6
FAINTEST_V = 9.0

GREEK = "αβγδεζηθικλμνξοπρστυφχψω"


@dataclass
class catalogue_star:
    ra: float   # degrees, J2000
    dec: float  # degrees
    v: float
    bv: float = 0.0
    parallax: float = 0.0  # mas
    spectral: str = ""
    multiple: bool = False
    hip: int = -1


@dataclass
class star_record:
    hip: int
    ra: float
    dec: float
    parallax: float
    v: float
    bv: float
    spectral_class: int = 0
    spectral_subclass: int = 0
    multiple: int = 0
    flamsteed: int = -1
    bayer: int = 255
    bayer_superscript: int = -1
    constellation: int = 255
    component: str = " "

    def pack(self):
        return HIP_RECORD.pack(self.hip, self.ra, self.dec, self.parallax, 0.0, 0.0, 0.0, self.v, self.bv,
                               self.spectral_class, self.spectral_subclass, self.multiple, self.flamsteed,
                               self.bayer, self.bayer_superscript, self.constellation,
                               ord(self.component))


def unit_vector(ra, dec):
    a, d = math.radians(ra), math.radians(dec)
    return (math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d))


def separation_arcsec(p, q):
    # Chord length is exact enough below a degree and never loses precision the way acos does.
    chord = math.sqrt(sum((a - b) ** 2 for a, b in zip(p, q)))
    return math.degrees(2 * math.asin(min(1.0, chord / 2))) * 3600


class sky_grid:
    """Stars binned by direction in cubes somewhat larger than the match radius."""

    def __init__(self, stars, cell_arcsec):
        self.cell = math.radians(cell_arcsec / 3600)
        self.bins = {}
        for star in stars:
            v = unit_vector(star.ra, star.dec)
            self.bins.setdefault(self._key(v), []).append((v, star))

    def _key(self, v):
        return tuple(math.floor(c / self.cell) for c in v)

    def near(self, v):
        kx, ky, kz = self._key(v)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    yield from self.bins.get((kx + dx, ky + dy, kz + dz), ())


def best_match(grid, star, radius_arcsec=MATCH_RADIUS_ARCSEC, magnitude=MATCH_MAGNITUDE):
    """The nearest star of `grid` within the radius whose V differs by at most `magnitude`, or None."""
    v = unit_vector(star.ra, star.dec)
    best, best_distance = None, radius_arcsec
    for w, other in grid.near(v):
        distance = separation_arcsec(v, w)
        if distance <= best_distance and abs(other.v - star.v) <= magnitude:
            best, best_distance = other, distance
    return best


def parse_sexagesimal(text, hours):
    sign = -1 if text.startswith("-") else 1
    text = text.lstrip("+-")
    whole, _, fraction = text.partition(".")
    if len(whole) != 6 or not whole.isdigit():
        raise ValueError(text)
    value = int(whole[:2]) + int(whole[2:4]) / 60 + float(whole[4:] + "." + (fraction or "0")) / 3600
    return sign * value * (15 if hours else 1)


def parse_kstars_line(line):
    """One star of kstars-data's stars.dat (fixed columns), or None for comments and short lines."""
    if line.startswith("#") or len(line) < 60:
        return None
    try:
        spectral = line[56:58].strip()
        return catalogue_star(ra=parse_sexagesimal(line[0:9], True), dec=parse_sexagesimal(line[10:19], False),
                              parallax=float(line[38:45]), v=float(line[45:51]), bv=float(line[51:56]),
                              spectral=spectral, multiple=line[59] == "1")
    except ValueError:
        return None


def read_kstars_stars(path):
    with open(path, encoding="latin-1") as source:
        return [s for s in map(parse_kstars_line, source) if s is not None]


def read_d3_stars(path):
    with open(path, encoding="utf-8") as source:
        features = json.load(source)["features"]
    stars = []
    for feature in features:
        ra, dec = feature["geometry"]["coordinates"]
        bv = feature["properties"].get("bv")
        try:
            bv = float(bv)
        except (TypeError, ValueError):
            bv = None
        stars.append(catalogue_star(ra=ra % 360, dec=dec, v=float(feature["properties"]["mag"]), bv=bv,
                                    hip=int(feature["id"])))
    return stars


def spectral_bytes(spectral):
    """Class letter code and subclass digit of a type such as "A0"; 0, 0 when there is no letter."""
    if not spectral or not spectral[0].isalpha():
        return 0, 0
    subclass = int(spectral[1]) if len(spectral) > 1 and spectral[1].isdigit() else 0
    return ord(spectral[0].upper()), subclass


def designation_fields(name):
    """Flamsteed, Bayer letter, superscript, constellation index and component from a starnames entry."""
    fields = {}
    flamsteed = name.get("flam", "")
    if flamsteed.isdigit() and int(flamsteed) < 32768:
        fields["flamsteed"] = int(flamsteed)
    bayer = name.get("bayer", "")
    if bayer and bayer[0] in GREEK:
        fields["bayer"] = GREEK.index(bayer[0])
        if bayer[1:].isdigit():
            fields["bayer_superscript"] = int(bayer[1:])
    abbreviation = name.get("c")
    if abbreviation in CONSTELLATION_ABBREVIATIONS:
        fields["constellation"] = CONSTELLATION_ABBREVIATIONS.index(abbreviation)
    # The component letter of a multiple star stands at the end of its Gliese designation (GJ 559A).
    gliese = name.get("gl", "")
    if ("flamsteed" in fields or "bayer" in fields) and gliese[-1:] in ("A", "B", "C", "D"):
        fields["component"] = gliese[-1]
    return fields


def build_hip_records(d3_stars, kstars_stars, names):
    """Records of every d3 star to V 9 that has a kstars match with a positive parallax, in d3 order,
    and the d3 stars left out (with the reason)."""
    grid = sky_grid(kstars_stars, MATCH_RADIUS_ARCSEC * 1.5)
    records, left_out = [], []
    for star in d3_stars:
        if star.v > FAINTEST_V:
            left_out.append((star, "fainter than V 9"))
            continue
        match = best_match(grid, star)
        if match is None:
            left_out.append((star, "no match"))
            continue
        if match.parallax <= 0:
            left_out.append((star, "no parallax"))
            continue
        spectral_class, subclass = spectral_bytes(match.spectral)
        record = star_record(hip=star.hip, ra=star.ra, dec=star.dec, parallax=match.parallax, v=star.v,
                             bv=star.bv if star.bv is not None else match.bv, spectral_class=spectral_class,
                             spectral_subclass=subclass, multiple=1 if match.multiple else 0)
        for field, value in designation_fields(names.get(str(star.hip), {})).items():
            setattr(record, field, value)
        records.append(record)
    return records, left_out


def write_hip_dat(path, records):
    with open(path, "wb") as out:
        for record in records:
            out.write(record.pack())


def read_hip_dat(path):
    """(HIP, RA, Dec, parallax, V, B-V) of every record; the checks read the file back with it."""
    with open(path, "rb") as source:
        data = source.read()
    rows = []
    for offset in range(0, len(data) - HIP_RECORD.size + 1, HIP_RECORD.size):
        values = HIP_RECORD.unpack_from(data, offset)
        rows.append((values[0], values[1], values[2], values[3], values[7], values[8]))
    return rows
