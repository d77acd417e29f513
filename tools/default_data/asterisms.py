"""The constellation figures as an asterism file: each vertex is the key of the nearest star of the
catalogue, or a fixed equatorial point when no catalogue star lies near enough."""
import json

from .stars import catalogue_star, sky_grid, best_match

VERTEX_RADIUS_ARCSEC = 60.0
GROUP = "CONSTELLATIONS"


def constellation_key(abbreviation):
    return "CNST_" + abbreviation


def vertex_text(grid, ra, dec):
    """ "HIP_<n>" of the nearest catalogue star within 60 arcseconds, else "EQU(ra,dec)"."""
    star = best_match(grid, catalogue_star(ra=ra % 360, dec=dec, v=0.0), VERTEX_RADIUS_ARCSEC, float("inf"))
    if star is None:
        return f"EQU({ra % 360:.4f},{dec:.4f})", False
    return f"HIP_{star.hip}", True


def build_asterisms(lines_features, name_features, records):
    """The asterism file's document and the number of vertices that found no star."""
    grid = sky_grid([catalogue_star(ra=r.ra, dec=r.dec, v=r.v, hip=r.hip) for r in records],
                    VERTEX_RADIUS_ARCSEC * 1.5)
    label_positions = {f["id"]: f["geometry"]["coordinates"] for f in name_features}
    figures = {}
    unresolved = 0
    for feature in lines_features:
        # Serpens comes as two figures, head and tail; both belong to the one constellation.
        figure = figures.setdefault(feature["id"], [])
        for line in feature["geometry"]["coordinates"]:
            points = []
            for ra, dec in line:
                text, found = vertex_text(grid, ra, dec)
                unresolved += not found
                points.append(text)
            figure.append(points)
    asterisms = []
    for abbreviation, lines in figures.items():
        entry = {"Key": constellation_key(abbreviation), "Lines": lines,
                 "LabelKey": constellation_key(abbreviation)}
        if abbreviation in label_positions:
            ra, dec = label_positions[abbreviation]
            entry["LabelPos"] = [round(ra % 360, 4), round(dec, 4)]
        asterisms.append(entry)
    return {GROUP: asterisms}, unresolved


def write_asterisms(path, document):
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False, indent=1)
        out.write("\n")
