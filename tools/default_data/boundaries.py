"""The constellation boundaries as an asterism file: each boundary polygon closed and cut into steps of at
most two degrees, so that the arcs along parallels of declination stay near their parallel when drawn as
straight segments, with the constellation's label at the centre of its boundary."""
import math

from .asterisms import constellation_key

GROUP = "CONSTELLATION_BOUNDARIES"
MAX_STEP_DEG = 2.0


def point_text(ra, dec):
    return f"EQU({ra % 360:.4f},{dec:.4f})"


def subdivided(ring):
    """The closed ring's vertices with points added along each edge, linear in right ascension and
    declination (the short way round in right ascension)."""
    points = []
    closed = ring if ring[0] == ring[-1] else ring + [ring[0]]
    for (ra0, dec0), (ra1, dec1) in zip(closed, closed[1:]):
        d_ra = (ra1 - ra0 + 180) % 360 - 180
        steps = max(1, math.ceil(max(abs(d_ra), abs(dec1 - dec0)) / MAX_STEP_DEG))
        for k in range(steps):
            t = k / steps
            points.append((ra0 + d_ra * t, dec0 + (dec1 - dec0) * t))
    points.append(tuple(closed[-1]))
    return points


def centre(rings):
    """The direction of the mean of the boundary's unit vectors, as (ra, dec) in degrees."""
    x = y = z = 0.0
    for ring in rings:
        vertices = ring[:-1] if len(ring) > 1 and ring[0] == ring[-1] else ring  # the closing vertex once
        for ra, dec in vertices:
            a, d = math.radians(ra), math.radians(dec)
            x += math.cos(d) * math.cos(a)
            y += math.cos(d) * math.sin(a)
            z += math.sin(d)
    return math.degrees(math.atan2(y, x)) % 360, math.degrees(math.atan2(z, math.hypot(x, y)))


def build_boundaries(bound_features):
    """The asterism file's document: one asterism per constellation (Serpens' two parts in one)."""
    rings = {}
    for feature in bound_features:
        rings.setdefault(feature["id"], []).extend(feature["geometry"]["coordinates"])
    asterisms = []
    for abbreviation, parts in rings.items():
        lines = [[point_text(ra, dec) for ra, dec in subdivided(ring)] for ring in parts]
        ra, dec = centre(parts)
        asterisms.append({"Key": constellation_key(abbreviation), "Lines": lines,
                          "LabelKey": constellation_key(abbreviation), "LabelPos": [round(ra, 4), round(dec, 4)]})
    return {GROUP: asterisms}
