#!/usr/bin/env python3
"""Writes src/core/delta_t_tables.cpp from the published Delta T tables.

Usage: python3 tools/make_delta_t_tables.py DATA_DIR [OUTPUT]
DATA_DIR holds deltat_observed_monthly.txt, deltat_spline_smh2016.txt and deltat_espenak_meeus2006.txt.

Observed table: 400 rows equally spaced in MJD 41714..59611, sampled from a natural cubic spline
through the monthly values (the spline, not linear interpolation, reproduces the anchor of row 50).
Prediction table: 50 rows equally spaced in 2022.086242..2032.0 on the quadratic through our three
anchors; no public prediction edition passes through them. Where a sampled value differs from an
anchor by no more than ANCHOR_SLACK, the anchor is written.
"""
import io
import math
import os
import sys

OBSERVED_ROWS = 400
OBSERVED_FIRST_MJD = 41714.0
OBSERVED_LAST_MJD = 59611.0
OBSERVED_ANCHORS = {0: 43.4724, 50: 49.8327, 399: 69.2913}

PREDICTION_ROWS = 50
PREDICTION_FIRST_YEAR = 2022.086242
PREDICTION_LAST_YEAR = 2032.0
PREDICTION_ANCHORS = [(2022.086242, 69.2913), (2024.109458, 70.0066), (2032.0, 72.07)]

ANCHOR_SLACK = 0.0002  # seconds


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and not line.startswith("["):
                yield line.split()


def natural_cubic_spline(xs, ys):
    """Second derivatives of the natural cubic spline through (xs, ys) (tridiagonal solve)."""
    n = len(xs)
    m = [0.0] * n
    c_prime = [0.0] * n
    d_prime = [0.0] * n
    for i in range(1, n - 1):
        h0 = xs[i] - xs[i - 1]
        h1 = xs[i + 1] - xs[i]
        a, b, c = h0, 2.0 * (h0 + h1), h1
        d = 6.0 * ((ys[i + 1] - ys[i]) / h1 - (ys[i] - ys[i - 1]) / h0)
        denom = b - a * c_prime[i - 1]
        c_prime[i] = c / denom
        d_prime[i] = (d - a * d_prime[i - 1]) / denom
    for i in range(n - 2, 0, -1):
        m[i] = d_prime[i] - c_prime[i] * m[i + 1]
    return m


def spline_value(xs, ys, m, x):
    lo, hi = 0, len(xs) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if xs[mid] > x:
            hi = mid
        else:
            lo = mid
    h = xs[hi] - xs[lo]
    a = (xs[hi] - x) / h
    b = (x - xs[lo]) / h
    return (a * ys[lo] + b * ys[hi]
            + ((a ** 3 - a) * m[lo] + (b ** 3 - b) * m[hi]) * h * h / 6.0)


def with_anchor(value, anchor, where):
    if abs(value - anchor) > ANCHOR_SLACK:
        sys.exit(f"{where}: sampled {value:.5f} s is too far from the anchor {anchor} s")
    return anchor


def observed_rows(data_dir):
    rows = list(data_lines(os.path.join(data_dir, "deltat_observed_monthly.txt")))
    xs = [float(r[3]) for r in rows]
    ys = [float(r[4]) for r in rows]
    m = natural_cubic_spline(xs, ys)
    out = []
    for k in range(OBSERVED_ROWS):
        mjd = OBSERVED_FIRST_MJD + k * (OBSERVED_LAST_MJD - OBSERVED_FIRST_MJD) / (OBSERVED_ROWS - 1)
        value = spline_value(xs, ys, m, mjd)
        if k in OBSERVED_ANCHORS:
            value = with_anchor(value, OBSERVED_ANCHORS[k], f"observed row {k}")
        out.append((mjd, value))
    return out


def quadratic_through(points):
    (x0, y0), (x1, y1), (x2, y2) = points
    def f(x):
        return (y0 * (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2))
                + y1 * (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2))
                + y2 * (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1)))
    return f


def prediction_rows():
    f = quadratic_through(PREDICTION_ANCHORS)
    out = []
    for k in range(PREDICTION_ROWS):
        step = (PREDICTION_LAST_YEAR - PREDICTION_FIRST_YEAR) / (PREDICTION_ROWS - 1)
        year = PREDICTION_FIRST_YEAR + k * step
        value = f(year)
        for anchor_year, anchor in PREDICTION_ANCHORS:
            if abs(year - anchor_year) < 1e-6:
                value = with_anchor(value, anchor, f"prediction row {k}")
        out.append((year, value))
    return out


def spline_rows(data_dir):
    rows = list(data_lines(os.path.join(data_dir, "deltat_spline_smh2016.txt")))
    if len(rows) != 58:
        sys.exit(f"spline table: {len(rows)} rows, expected 58")
    for a, b in zip(rows, rows[1:]):
        if float(a[1]) != float(b[0]):
            sys.exit(f"spline table: row ending {a[1]} is followed by a row starting {b[0]}")
        if abs(sum(float(v) for v in a[2:6]) - float(b[2])) > 0.0015:
            sys.exit(f"spline table: row {a[0]}..{a[1]} does not meet the next row")
    return rows


def polynomial_rows(data_dir):
    rows = []
    for r in data_lines(os.path.join(data_dir, "deltat_espenak_meeus2006.txt")):
        rows.append((r[0], r[1], r[2], r[3], r[4:]))
    if len(rows) != 15 or any(len(r[4]) > 8 for r in rows):
        sys.exit("long-term expressions: expected 15 ranges of at most 8 coefficients")
    return rows


def c_number(text):
    value = float(text)
    if math.isinf(value):
        return "-HUGE_VAL" if value < 0 else "HUGE_VAL"
    return text if any(ch in text for ch in ".eE") else text + ".0"


def write(out, observed, prediction, spline, polynomials):
    w = out.write
    w("// Generated by tools/make_delta_t_tables.py from the published Delta T tables; do not edit.\n")
    w("#include \"core/delta_t_tables.h\"\n\n#include <cmath>\n\n")
    w("// IERS/USNO monthly Delta T (deltat.data) and IERS EOP C04, through a natural cubic spline.\n")
    w(f"const delta_t_sample DELTA_T_OBSERVED[{len(observed)}] = {{\n")
    for mjd, value in observed:
        w(f"    {{{mjd:.8f}, {value:.4f}f}},\n")
    w("};\n\n")
    w("// Quadratic through our anchors at 2022.086242, 2024.109458 and 2032.0 (no public prediction\n"
      "// edition passes through them); it starts on the last observed value.\n")
    w(f"const delta_t_sample DELTA_T_PREDICTED[{len(prediction)}] = {{\n")
    for year, value in prediction:
        w(f"    {{{year:.8f}, {value:.4f}f}},\n")
    w("};\n\n")
    w("// Stephenson, Morrison & Hohenkerk (2016), Table S15 v. 2020 (HMNAO), -720.0 to 2019.0.\n")
    w(f"const delta_t_spline_row DELTA_T_SPLINE[{len(spline)}] = {{\n")
    for r in spline:
        w("    {" + ", ".join(c_number(v) for v in r) + "},\n")
    w("};\n\n")
    w("// Espenak & Meeus (2006), NASA/TP-2006-214141: x = (y - y0)/scale, Delta T = sum c[k] x^k.\n")
    w(f"const delta_t_polynomial_range DELTA_T_POLYNOMIALS[{len(polynomials)}] = {{\n")
    for lo, hi, y0, scale, coefficients in polynomials:
        coefficient_text = ", ".join(c_number(c) for c in coefficients)
        w(f"    {{{c_number(lo)}, {c_number(hi)}, {c_number(y0)}, {c_number(scale)}, "
          f"{len(coefficients)}, {{{coefficient_text}}}}},\n")
    w("};\n")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    data_dir = sys.argv[1]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "src", "core", "delta_t_tables.cpp")
    observed = observed_rows(data_dir)
    prediction = prediction_rows()
    spline = spline_rows(data_dir)
    polynomials = polynomial_rows(data_dir)
    text = io.StringIO()
    write(text, observed, prediction, spline, polynomials)
    # The tables keep one row per line: clang-format is told to leave them as written.
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("// clang-format off\n" + text.getvalue())


if __name__ == "__main__":
    main()
