#!/usr/bin/env python3
"""Writes GC_model.dat, a model of the member stars of the globular cluster NGC 6205: positions drawn
from a King (1962) profile with the cluster's published core and tidal radii, magnitudes and B-V from
a simple colour-magnitude diagram of an old, metal-poor population at the cluster's distance modulus.
A model, not a catalogue: the seed is fixed, so every run writes the same file.

Format (little-endian): int32 n, then n records of float32 x, y, z (in units of the cluster radius of
globular_clusters.dat), V, B-V.

usage: make_cluster_model.py OUT [COUNT]
"""
import math
import random
import struct
import sys

# Harris (1996, 2010 edition): r_c 0.62', concentration c = log(r_t / r_c) 1.53, r_h 1.69' at 7.1 kpc;
# (m - M)_V 14.33, E(B-V) 0.02.
DISTANCE_PC = 7100.0
ARCMIN_PC = DISTANCE_PC * math.pi / 180 / 60
CORE_PC = 0.62 * ARCMIN_PC
TIDAL_PC = CORE_PC * 10 ** 1.53
RADIUS_PC = 1.69 * ARCMIN_PC  # the radius the program scales the positions by
DISTANCE_MODULUS = 14.33
REDDENING = 0.02
SEED = 6205


def king_density(r):
    """King's space density (up to a constant) at radius r (pc); 0 beyond the tidal radius."""
    if r >= TIDAL_PC:
        return 0.0
    z = math.sqrt((1 + (r / CORE_PC) ** 2) / (1 + (TIDAL_PC / CORE_PC) ** 2))
    return (math.acos(z) / z - math.sqrt(1 - z * z)) / (z * z)


def king_radius(rng, peak):
    """A radius with probability r^2 rho(r), by rejection from the tidal radius times a squared uniform
    deviate, which reaches into the core."""
    while True:
        r = TIDAL_PC * rng.random() ** 2
        # The proposal has density proportional to r^(-1/2); the ratio is bounded by `peak`.
        weight = r * r * king_density(r) * math.sqrt(r + 1e-9)
        if rng.random() * peak <= weight:
            return r


def proposal_peak():
    return max((r * r * king_density(r) * math.sqrt(r)) for r in
               (TIDAL_PC * (k / 4000) ** 2 for k in range(1, 4000))) * 1.05


def absolute_star(rng):
    """(M_V, B-V) on a simple old-population diagram: main sequence, subgiants, red giants, a blue
    horizontal branch and a few asymptotic giants, in proportions that favour the faint stars."""
    u, branch = rng.random(), rng.random()
    if branch < 0.70:
        mv = 4.0 + 3.5 * math.sqrt(u)
        bv = 0.45 + 0.12 * (mv - 4.0)
    elif branch < 0.82:
        mv = 3.2 + 0.8 * u
        bv = 0.45 + 0.30 * (4.0 - mv) / 0.8
    elif branch < 0.93:
        mv = 3.2 - 5.6 * u ** 3
        bv = 0.75 + 0.9 * ((3.2 - mv) / 5.6) ** 1.5
    elif branch < 0.99:
        mv = 0.4 + 0.3 * u
        bv = -0.2 + 0.35 * u
    else:
        mv = 0.5 - 1.5 * u
        bv = 0.8 + 0.4 * u
    return mv + rng.gauss(0, 0.02), bv + rng.gauss(0, 0.01)


def isotropic(rng):
    c = 2 * rng.random() - 1
    phi = 2 * math.pi * rng.random()
    s = math.sqrt(1 - c * c)
    return s * math.cos(phi), s * math.sin(phi), c


def members(count):
    rng = random.Random(SEED)
    peak = proposal_peak()
    for _ in range(count):
        r = king_radius(rng, peak) / RADIUS_PC
        x, y, z = isotropic(rng)
        mv, bv = absolute_star(rng)
        yield x * r, y * r, z * r, mv + DISTANCE_MODULUS, bv + REDDENING


def main(argv):
    if len(argv) < 2:
        print(__doc__.splitlines()[-1], file=sys.stderr)
        return 2
    count = int(argv[2]) if len(argv) > 2 else 20000
    with open(argv[1], "wb") as out:
        out.write(struct.pack("<i", count))
        for star in members(count):
            out.write(struct.pack("<5f", *star))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
