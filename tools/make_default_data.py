#!/usr/bin/env python3
"""Builds Kovalu's default data set in data/ from the sources that `bash scripts/install-deps data`
fetches into build/data-sources (see data/README.md for every source, version and licence).

usage: make_default_data.py --sources DIR --tools DIR [--out DIR]   build everything, then stamp it
       make_default_data.py --stars-only [--sources DIR] [--out DIR]
                                  only the star catalogue and the star and constellation names, unstamped
       make_default_data.py --check [--sources DIR] [--out DIR]     exit 0 when the data set is current
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from default_data import asterisms, boundaries, names, rings, satellites, small_bodies, stars  # noqa: E402
from default_data.sources import MissingSource, source_path, source_versions  # noqa: E402
import make_cluster_model  # noqa: E402
import make_galaxy_atlas  # noqa: E402
import make_illustrations  # noqa: E402
import make_maser_markers  # noqa: E402
import make_ref_angles  # noqa: E402
import make_skyline  # noqa: E402

# Raised whenever a generated file changes, so that every data set built before is made again.
CONVERTER_VERSION = "11"
STAMP = "default_data.stamp"

FIRST_JD, LAST_JD = 2378496.5, 2524593.5  # 1800-01-01 .. 2200-01-01
# Segment lengths (days) that keep cubic interpolation within 0.1 arcsecond of ERFA in heliocentric
# direction (worst of 20,000 random dates 1800-2200: Mercury 0.043", Venus 0.043", the Earth 0.044").
PPI_SEGMENT_DAYS = {"Sun": 16, "Mercury": 1.25, "Venus": 5, "Earth_Moon_BC": 8, "Mars": 12, "Jupiter": 64,
                    "Saturn": 100, "Uranus": 160, "Neptune": 200}

# data/textures/<name> <- (source, file); the source's own format is kept except where noted.
TEXTURES = {
    "sun.jpg": ("xplanet", "sun.jpg"),
    "mercury.jpg": ("openuniverse", "mercury.jpg"),
    "venus.jpg": ("openuniverse", "venus.jpg"),
    "earth.jpg": ("xplanet", "earth.jpg"),
    "earth_cloud.jpg": ("openuniverse", "clouds.jpg"),
    "earth_lights.jpg": ("xplanet", "night.jpg"),
    "mars.jpg": ("openuniverse", "mars.jpg"),
    "jupiter.jpg": ("openuniverse", "jupiter.jpg"),
    "saturn.jpg": ("openuniverse", "saturn.jpg"),
    "uranus.jpg": ("openuniverse", "uranus.jpg"),
    "neptune.jpg": ("openuniverse", "neptune.jpg"),
    "pluto.jpg": ("openuniverse", "pluto.jpg"),
    "moon.jpg": ("openuniverse", "moon.jpg"),
    "phobos.jpg": ("openuniverse", "phobos.jpg"),
    "deimos.jpg": ("openuniverse", "deimos.jpg"),
    "io.jpg": ("openuniverse", "io.jpg"),
    "europa.jpg": ("openuniverse", "europa.jpg"),
    "ganymede.jpg": ("openuniverse", "ganymede.jpg"),
    "callisto.jpg": ("openuniverse", "callisto.jpg"),
}
STAR_TABLES = {"en": "star_names_en.txt", "ja": "star_names_ja.txt"}
CONSTELLATION_TABLES = {"en": "constellation_names_en.txt", "ja": "constellation_names_ja.txt"}
NAMED_STAR_SELECTION = "program/named_stars.dat"
ASTERISM_FILE = "constellations.json"
BOUNDARY_FILE = "constellation_boundaries.json"
ILLUSTRATION_FILE = "cnst_illust.dat"
MILKYWAY_FILES = ["ourgalaxy_model.dat", "Gaia_MW_intensity_map.dat", "H_alpha_intensity_map.dat", "textures/milkyway_IR.jpg",
                  "textures/cmb.jpg", "textures/CMB.jpg"]
GALAXY_ATLAS = "textures/galaxy_class.png"
GALAXY_ATLAS_CELL = 256
GALACTIC_CENTRE_FILES = ["ref_angle.dat", "GC_model.dat", "textures/KESO_marker.png",
                         "textures/galactic_center_bg.png"]


def generated_files():
    """Every file the converter writes, relative to the data directory (data/.gitignore lists them)."""
    files = ["Sun.ppi"] + [f"{body}.ppi" for body in PPI_SEGMENT_DAYS if body != "Sun"]
    files += ["satellites.dat", "small_objects.dat", "saturn_ring_tau.dat", "saturn_rings.png", "hip.dat",
              ASTERISM_FILE, BOUNDARY_FILE, ILLUSTRATION_FILE, "emmap.dat"]
    files += [f"textures/{name}" for name in TEXTURES] + ["textures/saturn_rings.png",
                                                           "textures/uranus_rings.png"]
    files += MILKYWAY_FILES + [GALAXY_ATLAS] + GALACTIC_CENTRE_FILES
    files += [f"locale/{name}" for name in list(STAR_TABLES.values()) + list(CONSTELLATION_TABLES.values())]
    files += [NAMED_STAR_SELECTION]
    files += [f"skyline/{name}" for name in (make_skyline.DAY, make_skyline.NIGHT)]
    return files + [STAMP]


def stamp_text(versions):
    lines = [f"converter {CONVERTER_VERSION}"] + [f"{name} {versions[name]}" for name in sorted(versions)]
    return "\n".join(lines) + "\n"


def is_current(out, cache):
    """True when every generated file is there and the stamp names this converter and, when the
    sources are fetched, their versions."""
    if not all(os.path.exists(os.path.join(out, name)) for name in generated_files()):
        return False
    with open(os.path.join(out, STAMP), encoding="utf-8") as stamp:
        lines = stamp.read().splitlines()
    if not lines or lines[0] != f"converter {CONVERTER_VERSION}":
        return False
    fetched = source_versions(cache)
    return not fetched or stamp_text(fetched) == "\n".join(lines) + "\n"


def run_tool(tools, name, *arguments):
    program = os.path.join(tools, name)
    if not os.access(program, os.X_OK):
        raise MissingSource(f"missing tool {program}: configure with -DKVL_TOOLS=ON and build {name}")
    subprocess.run([program, *map(str, arguments)], check=True)


def log(text):
    print(f"make_default_data: {text}", flush=True)


def make_trajectories(tools, out):
    for body, days in PPI_SEGMENT_DAYS.items():
        run_tool(tools, "make_ppi", body, FIRST_JD, LAST_JD, days, os.path.join(out, f"{body}.ppi"))
    log("trajectories of the Sun and the eight planets, 1800-2200")


def make_emission_map(tools, out):
    run_tool(tools, "make_emmap", os.path.join(out, "emmap.dat"))
    log("the Earth's second-order scattering table")


def make_solar_files(cache, out):
    satellites.write_satellites(os.path.join(out, "satellites.dat"))
    lines = small_bodies.small_object_lines(source_path(cache, "asteroids.dat"))
    small_bodies.write_small_objects(os.path.join(out, "small_objects.dat"), lines)
    rings.write_ring_tau(os.path.join(out, "saturn_ring_tau.dat"))
    log(f"{len(satellites.SATELLITES)} satellites, {len(lines)} minor bodies, Saturn's ring profile")


def make_textures(cache, tools, out):
    textures = os.path.join(out, "textures")
    os.makedirs(textures, exist_ok=True)
    for name, (source, file) in TEXTURES.items():
        run_tool(tools, "make_textures", "copy", os.path.join(source_path(cache, source), file),
                 os.path.join(textures, name))
    run_tool(tools, "make_textures", "ring", os.path.join(source_path(cache, "openuniverse"), "rings.jpg"),
             os.path.join(out, "saturn_rings.png"))
    shutil.copyfile(os.path.join(out, "saturn_rings.png"), os.path.join(textures, "saturn_rings.png"))
    run_tool(tools, "make_textures", "uranus_rings", os.path.join(textures, "uranus_rings.png"))
    log(f"{len(TEXTURES) + 2} textures")


def make_milkyway(tools, out):
    textures = os.path.join(out, "textures")
    os.makedirs(textures, exist_ok=True)
    run_tool(tools, "make_milkyway_maps", "model", os.path.join(out, "ourgalaxy_model.dat"))
    model = os.path.join(out, "ourgalaxy_model.dat")
    run_tool(tools, "make_milkyway_maps", "stars", os.path.join(out, "Gaia_MW_intensity_map.dat"), 512, model)
    run_tool(tools, "make_milkyway_maps", "halpha", os.path.join(out, "H_alpha_intensity_map.dat"), 256, model)
    run_tool(tools, "make_milkyway_maps", "infrared", os.path.join(textures, "milkyway_IR.jpg"), model)
    # Both spellings are read by the program, and they differ on a case-sensitive file system.
    run_tool(tools, "make_milkyway_maps", "cmb", os.path.join(textures, "cmb.jpg"))
    shutil.copyfile(os.path.join(textures, "cmb.jpg"), os.path.join(textures, "CMB.jpg"))
    log("galaxy model, Milky Way maps rendered from it, infrared picture, simulated CMB")


def make_galaxy_atlas_file(out):
    make_galaxy_atlas.main(["make_galaxy_atlas", os.path.join(out, GALAXY_ATLAS), str(GALAXY_ATLAS_CELL)])
    log("the eight procedural galaxy pictures")


def make_galactic_centre(tools, out):
    textures = os.path.join(out, "textures")
    make_ref_angles.main(["make_ref_angles", os.path.join(out, "ref_angle.dat")])
    make_cluster_model.main(["make_cluster_model", os.path.join(out, "GC_model.dat")])
    make_maser_markers.main(["make_maser_markers", os.path.join(textures, "KESO_marker.png")])
    run_tool(tools, "make_milkyway_maps", "centre", os.path.join(textures, "galactic_center_bg.png"),
             os.path.join(out, "ourgalaxy_model.dat"))
    log("black-hole deflection table, globular cluster model, maser markers, galactic-centre background")


def load_json(path):
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def make_stars(cache, out):
    d3_stars = stars.read_d3_stars(source_path(cache, "stars.14.json"))
    kstars_stars = stars.read_kstars_stars(source_path(cache, "stars.dat"))
    star_names = load_json(source_path(cache, "starnames.json"))
    records, left_out = stars.build_hip_records(d3_stars, kstars_stars, star_names)
    stars.write_hip_dat(os.path.join(out, "hip.dat"), records)
    bright_left_out = [star.hip for star, _ in left_out if star.v <= 6.5]
    log(f"hip.dat: {len(records)} stars; left out {len(left_out)} "
        f"({len(bright_left_out)} to V 6.5, without a parallax: HIP {bright_left_out})")
    return records, star_names


def make_star_names(cache, out, records, star_names):
    constellation_names = load_json(source_path(cache, "constellations.json"))["features"]
    locale = os.path.join(out, "locale")
    os.makedirs(locale, exist_ok=True)
    magnitudes = {record.hip: record.v for record in records}
    star_tables = names.star_name_tables(star_names, magnitudes)
    constellation_tables = names.constellation_name_tables(constellation_names)
    for (language, _, _) in names.LANGUAGES:
        names.write_string_table(os.path.join(locale, STAR_TABLES[language]), language,
                                 "Star names by catalogue key, from d3-celestial. Generated.", star_tables[language])
        names.write_string_table(os.path.join(locale, CONSTELLATION_TABLES[language]), language,
                                 "Constellation names, from d3-celestial. Generated.", constellation_tables[language])
    selected = names.selected_named_stars(star_tables["en"], magnitudes)
    os.makedirs(os.path.join(out, "program"), exist_ok=True)
    names.write_selection(os.path.join(out, NAMED_STAR_SELECTION), "The named stars to V "
                          f"{names.SELECTED_NAMES_BRIGHTEST_V}, whose names the default program shows. Generated.",
                          selected, star_tables["en"])
    log(f"{len(star_tables['en'])} star names (one per star, each name on one star), {len(selected)} of them "
        "selected, and the constellation names, in English and Japanese")


def make_figures(cache, out, records):
    constellation_names = load_json(source_path(cache, "constellations.json"))["features"]
    lines = load_json(source_path(cache, "constellations.lines.json"))["features"]
    document, unresolved = asterisms.build_asterisms(lines, constellation_names, records)
    asterisms.write_asterisms(os.path.join(out, ASTERISM_FILE), document)
    log(f"{len(document[asterisms.GROUP])} constellation figures ({unresolved} vertices without a star)")
    bounds = load_json(source_path(cache, "constellations.bounds.json"))["features"]
    boundary_document = boundaries.build_boundaries(bounds)
    asterisms.write_asterisms(os.path.join(out, BOUNDARY_FILE), boundary_document)
    log(f"{len(boundary_document[boundaries.GROUP])} constellation boundaries")
    description = os.path.join(HERE, "default_data", "constellation_illustrations.txt")
    make_illustrations.main(["make_illustrations", description, os.path.join(out, ILLUSTRATION_FILE)])
    log("constellation illustrations from the project's outline description")


def build_stars(cache, out):
    os.makedirs(out, exist_ok=True)
    records, star_names = make_stars(cache, out)
    make_star_names(cache, out, records, star_names)
    return records


def build(cache, tools, out):
    # The stamp goes first and comes back last: an interrupted run is made again at the next start.
    stamp = os.path.join(out, STAMP)
    if os.path.exists(stamp):
        os.remove(stamp)
    for name in ("stars.14.json", "starnames.json", "constellations.lines.json", "constellations.json",
                 "constellations.bounds.json",
                 "stars.dat", "asteroids.dat", "openuniverse", "xplanet"):
        source_path(cache, name)
    started = time.monotonic()
    make_trajectories(tools, out)
    make_emission_map(tools, out)
    make_solar_files(cache, out)
    make_textures(cache, tools, out)
    make_milkyway(tools, out)
    make_galaxy_atlas_file(out)
    make_galactic_centre(tools, out)
    records = build_stars(cache, out)
    make_figures(cache, out, records)
    make_skyline.main(["make_skyline", os.path.join(out, "skyline")])
    log("the default site's day and night skylines")
    with open(stamp, "w", encoding="utf-8") as stamp_file:
        stamp_file.write(stamp_text(source_versions(cache)))
    size = sum(os.path.getsize(os.path.join(out, name)) for name in generated_files())
    log(f"done in {time.monotonic() - started:.0f} s, {size / 1e6:.1f} MB")


def main(argv=None):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", default=os.path.join(root, "build", "data-sources"))
    parser.add_argument("--tools", default=os.path.join(root, "build", "release"))
    parser.add_argument("--out", default=os.path.join(root, "data"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--stars-only", action="store_true")
    arguments = parser.parse_args(argv)
    if arguments.check:
        return 0 if is_current(arguments.out, arguments.sources) else 1
    try:
        if arguments.stars_only:
            build_stars(arguments.sources, arguments.out)
        else:
            build(arguments.sources, arguments.tools, arguments.out)
    except MissingSource as missing:
        print(f"make_default_data: {missing}", file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as failed:
        print(f"make_default_data: {failed}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
