#!/usr/bin/env python3
"""Writes the deflection table of the galactic-centre black hole: the exact bending of light by a
Schwarzschild black hole, for impact parameters X (in Schwarzschild radii) from just above the
capture limit 3 sqrt(3) / 2 to 10^4, one "%e %e" line (X, deflection in radians) per row, ascending.

The deflection is 2 * integral_0^u0 du / sqrt(1/X^2 - u^2 + u^3) - pi, with u = R_s / r and u0 the
inverse of the closest approach. u = u0 (1 - t^2) takes away the square-root end point; what is left
is smooth and is integrated by adaptive Gauss-Kronrod quadrature.

usage: make_ref_angles.py OUT [ROWS]
"""
import math
import sys

CAPTURE = 1.5 * math.sqrt(3.0)
FIRST, LAST = 2.6, 1.0e4

# Gauss-Kronrod 7-15 nodes and weights on [-1, 1].
XGK = [0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
       0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
       0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
       0.207784955007898467600689403773245, 0.0]
WGK = [0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
       0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
       0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
       0.204432940075298892414161999234649, 0.209482141084727828012999174891714]
WG = [0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
      0.381830050505118944950369775488975, 0.417959183673469387755102040816327]


def kronrod(f, a, b):
    c, h = (a + b) / 2, (b - a) / 2
    fc = f(c)
    k, g = WGK[7] * fc, WG[3] * fc
    for i in range(7):
        pair = f(c - h * XGK[i]) + f(c + h * XGK[i])
        k += WGK[i] * pair
        if i % 2 == 1:
            g += WG[i // 2] * pair
    return k * h, abs((k - g) * h)


def integrate(f, a, b, tolerance=1e-14, depth=0):
    """Each piece is split until its own error estimate is below the tolerance; the pieces are few,
    since only the neighbourhood of a peak needs splitting."""
    value, error = kronrod(f, a, b)
    if error <= tolerance or depth >= 40:
        return value
    m = (a + b) / 2
    return integrate(f, a, m, tolerance, depth + 1) + integrate(f, m, b, tolerance, depth + 1)


def closest_approach(x):
    """u0 = R_s / r0, the root of u^2 - u^3 = 1 / x^2 below 2/3 (outside the photon sphere)."""
    target = 1.0 / (x * x)
    lo, hi = 0.0, 2.0 / 3.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if mid * mid - mid ** 3 < target:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def deflection(x):
    u0 = closest_approach(x)

    def integrand(t):
        u = u0 * (1 - t * t)
        # 1/x^2 - u^2 + u^3 = (u0 - u) ((u0 + u) - (u0^2 + u0 u + u^2)), and u0 - u = u0 t^2.
        g = (u0 + u) - (u0 * u0 + u0 * u + u * u)
        return 2 * math.sqrt(u0) / math.sqrt(g)

    return 2 * integrate(integrand, 0.0, 1.0) - math.pi


def impact_parameters(rows):
    """Logarithmic in the distance above the capture limit, so that the steep end has most rows."""
    a, b = math.log(FIRST - CAPTURE), math.log(LAST - CAPTURE)
    return [CAPTURE + math.exp(a + (b - a) * k / (rows - 1)) for k in range(rows)]


def main(argv):
    if len(argv) < 2:
        print(__doc__.splitlines()[-1], file=sys.stderr)
        return 2
    rows = int(argv[2]) if len(argv) > 2 else 2000
    with open(argv[1], "w", encoding="ascii") as out:
        for x in impact_parameters(rows):
            out.write("%e %e\n" % (x, deflection(x)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
