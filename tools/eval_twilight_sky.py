#!/usr/bin/env python3
"""An independent evaluation of the sky colour that the planetarium draws from the ground: the
single Rayleigh scattering with the planet's shadow, the path extinction, and the second-order term
integrated from "emmap.dat", written again here from the model's equations (none of Kovalu's code is
called), and beside them a finely sampled single scattering with the exact exponential and a real
spherical shadow, to tell the model's own sampling from the physics.

For each Sun altitude it prints, per direction, the linear colours (single, second-order, their sum)
and the sRGB bytes of the sum as the sky dome draws them, and the fine reference's colour.

usage: eval_twilight_sky.py [--emmap PATH] [--sun ALT[,ALT...]] [--cells]
  --emmap  the table to integrate (default data/emmap.dat of the working tree)
  --sun    Sun altitudes in degrees (default 30,5,-3,-8)
  --cells  also recompute a few cells of the table from single scattering and compare
"""
import argparse
import math
import os
import struct
import sys

EARTH_RADIUS_M = 6378.1366e3
SCALE_HEIGHT = 8000.0
DENSITY = 2.69e25
INTENSITY = 20.0          # "AtmosphereIntensityPlanetarium"
SAMPLES = 22
RAYLEIGH_K = 4.674945719101154e-56
PHASE = 0.059683103651667756


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def sigma(nm):
    lam = f32(nm * 1e-9)
    return RAYLEIGH_K / f32(lam ** 4.0)


SCATTER = [sigma(700), sigma(546.1), sigma(435.8)]
EXTINCTION = [sigma(650), sigma(546.1), sigma(460)]


def aen(u):
    q = 1 + 0.2507213 * u + 0.0292732 * u * u + 0.0038278 * u * u * u
    q2 = q * q
    return 1 / (q2 * q2)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def norm(a):
    return math.sqrt(dot(a, a))


# --- the model: single scattering ---------------------------------------------------------------

def segment(Rp, Ra, H, pos, d, sun, k, t0, t1, n):
    step = (t1 - t0) / (n - 1)
    P = mul(add(pos, mul(d, t0)), 1 / H)
    rh, ah = Rp / H, Ra / H
    A = 0.0
    acc = [0.0, 0.0, 0.0]
    for j in range(n):
        i = n - j
        rho = aen(norm(P) - rh)
        A += rho
        ps = dot(P, sun)
        s = math.sqrt(max(0.0, ps * ps - dot(P, P) + ah * ah)) - ps
        B = sum(aen(norm(add(P, mul(sun, s * m / i))) - rh) for m in range(i + 1))
        tau = A * (t1 - t0) / n + B * s * H / (i + 1)
        for c in range(3):
            acc[c] = f32(acc[c] + rho * aen(k[c] * tau))
        P = add(P, mul(d, step / H))
    fs = f32(step)
    return [f32(acc[c] * k[c] * fs) for c in range(3)]


def single(R, Ra, N0, H, I, pos, d, sun, n=SAMPLES):
    t = dot(d, pos)
    u = t * t - dot(pos, pos)
    if Ra * Ra + u <= 0:
        return [0.0] * 3
    root = math.sqrt(Ra * Ra + u)
    t_far = root - t
    if t_far <= 0:
        return [0.0] * 3
    t_start = max(0.0, -(t + root))
    Rp = 0.9999 * R
    t_end = t_far
    if u + Rp * Rp >= 0:
        g = math.sqrt(u + Rp * Rp)
        t_hit = -(t + g)
        if g - t > t_start and t_start <= t_hit:
            t_end = min(t_hit, t_far)
    segs = [(t_start, t_end)]
    p = add(pos, mul(sun, -dot(pos, sun)))
    dd = add(d, mul(sun, -dot(d, sun)))
    h, gg = dot(dd, p), dot(dd, dd)
    D = h * h - gg * (dot(p, p) - Rp * Rp)
    if D > 0 and gg > 0:
        t_in, t_out = -(h + math.sqrt(D)) / gg, (math.sqrt(D) - h) / gg
        if t_out > t_start:
            night = lambda tt: dot(add(pos, mul(d, tt)), sun) < 0
            if t_start >= t_in and night(t_start):
                if t_out >= t_end:
                    return [0.0] * 3
                segs = [(t_out, t_end)]
            elif t_start < t_in and night(t_in) and t_in < t_end:
                segs = [(t_start, t_in)] + ([(t_out, t_end)] if t_out < t_end else [])
    k = [SCATTER[c] * N0 for c in range(3)]
    out = [0.0] * 3
    for a, b in segs:
        r = segment(Rp, Ra, H, pos, d, sun, k, a, b, n)
        out = [f32(out[c] + r[c]) for c in range(3)]
    ct = -dot(sun, d)
    return [f32(out[c] * (1 + ct * ct) * PHASE * I) for c in range(3)]


def path_extinction(r0, Ra, N0, H, I, pos, d, n):
    w = dot(pos, d)
    step = (math.sqrt(max(0.0, w * w + Ra * Ra - r0 * r0)) - w) / (n - 1)
    total = sum(aen(norm(add(pos, mul(d, k * step))) / H - r0 / H) for k in range(n))
    fs = f32(step)
    return [f32(math.exp(-(EXTINCTION[c] * N0 * total * fs))) * I for c in range(3)]


# --- the model: second-order term -----------------------------------------------------------------

class Emmap:
    def __init__(self, path):
        raw = open(path, "rb").read()
        self.n, self.m = struct.unpack_from("<ii", raw, 0)
        self.r_min, self.r_max, self.H, self.N, self.chi_max = struct.unpack_from("<5d", raw, 8)
        cells = struct.unpack_from("<%df" % (3 * self.n * self.m), raw, 48)
        self.S = [[cells[3 * (i * self.m + j):3 * (i * self.m + j) + 3] for j in range(self.m)] for i in range(self.n)]
        self.axis = [self.r_min + (self.r_max - self.r_min) * i / (self.n - 1) for i in range(self.n)]
        self.acos = [math.acos(i / 499) for i in range(500)]

    def lookup(self, x):
        return self.acos[int(499 * x)] if x >= 0 else math.pi - self.acos[int(-499 * x)]

    def term(self, pos, d, sun):
        r = norm(pos)
        last = next((i for i in range(self.n - 1) if r < self.axis[i + 1]), None)
        D = dot(pos, d)
        t = D * D - r * r
        st = {"E": 0.0, "tau": [0.0] * 3, "sum": [0.0] * 3}
        if last is None:
            top = self.axis[-1]
            if top * top + t < 0 or D >= 0:
                return [0.0] * 3
            st["E"] = -(math.sqrt(top * top + t) + D)
            last = self.n - 2
        width = self.chi_max / (self.m - 1)

        def cross(i, s):
            rho = self.axis[i]
            cchi = max(-1.0, min(1.0, dot(mul(add(pos, mul(d, s)), 1 / rho), sun)))
            chi = self.lookup(cchi)
            w = aen((rho - self.r_min) / self.H)
            ds = s - st["E"]
            h = [SCATTER[c] * self.N * w * 0.5 * ds for c in range(3)]
            st["tau"] = [st["tau"][c] + h[c] for c in range(3)]
            j = int(chi / width)
            if j < self.m - 1:
                f = f32((chi / width - j) * ds)
                g = f32(ds - f)
                st["sum"] = [f32(st["sum"][c] + aen(st["tau"][c]) * (self.S[i][j][c] * g + self.S[i][j + 1][c] * f))
                             for c in range(3)]
            st["tau"] = [st["tau"][c] + h[c] for c in range(3)]
            st["E"] = s

        outward = last + 1
        if dot(mul(pos, 1 / r), d) < 0 and last >= 0:
            for i in range(last, -1, -1):
                a = self.axis[i]
                if a * a + t < 0:
                    outward = i + 1
                    break
                cross(i, -(math.sqrt(a * a + t) + D))
                if i == 0:
                    return st["sum"]
        for i in range(outward, self.n):
            a = self.axis[i]
            cross(i, math.sqrt(max(0.0, a * a + t)) - D)
        return st["sum"]


# --- display ---------------------------------------------------------------------------------------

def srgb_byte(x):
    i = min(5000, max(0, int(x * 5000))) if math.isfinite(x) else 0
    v = f32(i / 5000)
    e = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return round(255 * e)


# --- a fine reference: exact exponential, dense samples, a spherical Earth in the Sun's way ------

def fine_single(R, Ra, N0, H, I, pos, d, sun, n=600, m=300):
    t = dot(d, pos)
    u = t * t - dot(pos, pos)
    if Ra * Ra + u <= 0:
        return [0.0] * 3
    t_far = math.sqrt(Ra * Ra + u) - t
    t_end = t_far
    if u + R * R >= 0 and -(t + math.sqrt(u + R * R)) > 0:
        t_end = -(t + math.sqrt(u + R * R))
    k = [SCATTER[c] * N0 for c in range(3)]
    dt = t_end / n
    view = 0.0
    acc = [0.0] * 3
    for j in range(n):
        x = add(pos, mul(d, (j + 0.5) * dt))
        rx = norm(x)
        rho = math.exp(-(rx - R) / H)
        view += rho * dt * 0.5
        ps = dot(x, sun)
        g = ps * ps - rx * rx + R * R
        if not (ps < 0 and g > 0):  # the Sun is not behind the ground
            s = math.sqrt(max(0.0, ps * ps - rx * rx + Ra * Ra)) - ps
            ds = s / m
            sunward = sum(math.exp(-(norm(add(x, mul(sun, (q + 0.5) * ds))) - R) / H) for q in range(m)) * ds
            for c in range(3):
                acc[c] += rho * math.exp(-k[c] * (view + sunward)) * dt
        view += rho * dt * 0.5
    ct = dot(sun, d)
    return [acc[c] * k[c] * (1 + ct * ct) * 3 / (16 * math.pi) * I for c in range(3)]


# --- a check of the table: its cells again from single scattering --------------------------------

def cell_source(table, i, j, polar=48, azimuth=24, samples=64):
    """The twice-scattered source at shell i and column j: the single-scattered light from every
    direction, with the isotropic average of the phase, by Gauss-Legendre steps in the cosine."""
    R, Ra = table.r_min, table.r_max
    r = table.axis[i]
    chi = table.chi_max * j / (table.m - 1)
    sun = (math.sin(chi), 0.0, math.cos(chi))
    pos = (0.0, 0.0, r)
    # The horizon ring holds most of the light high up: split the cosine range at the horizon and at
    # the ray that grazes the ground.
    graze = -math.sqrt(max(0.0, 1 - (R / r) ** 2))
    edges = [-1.0, graze, 0.0, 1.0] if graze < 0 else [-1.0, 0.0, 1.0]
    nodes, weights = gauss_legendre(polar)
    total = [0.0] * 3
    for a, b in zip(edges, edges[1:]):
        for x, w in zip(nodes, weights):
            mu = 0.5 * (b - a) * x + 0.5 * (b + a)
            st = math.sqrt(max(0.0, 1 - mu * mu))
            for q in range(azimuth):
                phi = (q + 0.5) * 2 * math.pi / azimuth
                d = (st * math.cos(phi), st * math.sin(phi), mu)
                l = single(R, Ra, DENSITY, SCALE_HEIGHT, 1.0, pos, d, sun, samples)
                for c in range(3):
                    total[c] += l[c] * w * 0.5 * (b - a) * 2 * math.pi / azimuth
    dens = DENSITY * math.exp(-(r - R) / SCALE_HEIGHT) / (4 * math.pi)
    return [SCATTER[c] * dens * total[c] for c in range(3)]


def gauss_legendre(n):
    nodes, weights = [], []
    for k in range(1, n + 1):
        x = math.cos(math.pi * (k - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for m in range(2, n + 1):
                p0, p1 = p1, ((2 * m - 1) * x * p1 - (m - 1) * p0) / m
            dp = n * (x * p1 - p0) / (x * x - 1)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-15:
                break
        nodes.append(x)
        weights.append(2 / ((1 - x * x) * dp * dp))
    return nodes, weights


# --- the report ------------------------------------------------------------------------------------

def directions():
    out = [("sun az, alt %d" % e, 0.0, e) for e in (6, 15, 30, 60)]
    out.append(("zenith", 0.0, 90))
    out += [("anti-sun, alt %d" % e, 180.0, e) for e in (6, 15, 30, 60)]
    return out


def unit(az, alt):
    a, e = math.radians(az), math.radians(alt)
    return (math.cos(e) * math.cos(a), math.cos(e) * math.sin(a), math.sin(e))


def fmt(v, form="%.4f"):
    return "(%s)" % ", ".join(form % x for x in v)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--emmap", default=os.path.join(here, "..", "data", "emmap.dat"))
    ap.add_argument("--sun", default="30,5,-3,-8")
    ap.add_argument("--cells", action="store_true")
    ap.add_argument("--no-fine", action="store_true")
    args = ap.parse_args()
    table = Emmap(args.emmap) if os.path.exists(args.emmap) else None
    if table is None:
        print("no table at %s: second-order term 0" % args.emmap, file=sys.stderr)
    R, H, N = EARTH_RADIUS_M, SCALE_HEIGHT, DENSITY
    Ra = R + 20 * H
    pos = (0.0, 0.0, R)
    for alt in [float(a) for a in args.sun.split(",")]:
        sun = unit(0, alt)
        ext = path_extinction(R, Ra, N, H, 1.0, pos, sun, 30)
        print("\nSun altitude %+g deg  (extinction towards the Sun %s)" % (alt, fmt(ext)))
        print("%-18s %-28s %-28s %-16s %-16s %s" % ("direction", "single (linear)", "second (linear)",
                                                   "drawn sRGB", "single only", "fine single sRGB"))
        for name, az, e in directions():
            d = unit(az, e)
            s1 = single(R, Ra, N, H, INTENSITY, pos, d, sun)
            s2 = [x * INTENSITY for x in table.term(pos, d, sun)] if table else [0.0] * 3
            tot = [s1[c] + s2[c] for c in range(3)]
            rgb = tuple(srgb_byte(x) for x in tot)
            rgb1 = tuple(srgb_byte(x) for x in s1)
            fine = "" if args.no_fine else str(tuple(srgb_byte(x) for x in fine_single(R, Ra, N, H, INTENSITY,
                                                                                        pos, d, sun)))
            print("%-18s %-28s %-28s %-16s %-16s %s" % (name, fmt(s1), fmt(s2), rgb, rgb1, fine))
    if args.cells and table:
        print("\ntable cells: stored vs recomputed (per unit intensity)")
        for i, j in ((0, 20), (0, 42), (0, 45), (10, 42), (20, 44), (39, 45)):
            chi = math.degrees(table.chi_max * j / (table.m - 1))
            print("shell %2d (%5.1f km) chi %5.1f: stored %s recomputed %s" % (
                i, (table.axis[i] - table.r_min) / 1000, chi, fmt(table.S[i][j], "%.3e"), fmt(cell_source(table, i, j), "%.3e")))


if __name__ == "__main__":
    main()
