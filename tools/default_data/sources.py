"""Where each source file of the default data set lies in the fetched cache, and which package brings it."""
import os


class MissingSource(Exception):
    """A source file is not in the cache; the message names the package to fetch."""


# name -> (package, path inside the unpacked package)
SOURCES = {
    "stars.14.json": ("d3-celestial", "package/data/stars.14.json"),
    "starnames.json": ("d3-celestial", "package/data/starnames.json"),
    "constellations.lines.json": ("d3-celestial", "package/data/constellations.lines.json"),
    "constellations.json": ("d3-celestial", "package/data/constellations.json"),
    "constellations.bounds.json": ("d3-celestial", "package/data/constellations.bounds.json"),
    "stars.dat": ("kstars-data", "usr/share/kstars/stars.dat"),
    "asteroids.dat": ("kstars-data", "usr/share/kstars/asteroids.dat"),
    "openuniverse": ("openuniverse-common", "usr/share/openuniverse/textures"),
    "xplanet": ("xplanet-images", "usr/share/xplanet/images"),
}

FETCH_HINT = "bash scripts/install-deps data"


def source_path(cache, name):
    package, inside = SOURCES[name]
    path = os.path.join(cache, package, inside)
    if not os.path.exists(path):
        raise MissingSource(
            f"missing source {name}: fetch the package {package} ({FETCH_HINT}); looked for {path}")
    return path


def source_versions(cache):
    """The versions the fetch recorded, package -> version; empty when there is no cache."""
    versions = {}
    try:
        with open(os.path.join(cache, "versions.txt"), encoding="utf-8") as listing:
            for line in listing:
                parts = line.split()
                if len(parts) == 2:
                    versions[parts[0]] = parts[1]
    except OSError:
        pass
    return versions
