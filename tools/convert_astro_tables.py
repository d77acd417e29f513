#!/usr/bin/env python3
"""Turns the published series in the shared astronomy tables into compiled C++ tables.

usage: convert_astro_tables.py ASTRO_DIR [OUT_DIR]

ASTRO_DIR holds moon_lea406b_truncated.txt, moon_lowprec_series.txt, emb_vsop87_elements.txt and
planets_kepler_standish.txt; OUT_DIR (default src/core of this tree) receives moon_series_terms.cpp,
moon_short_series_terms.cpp, emb_series_terms.cpp and planet_mean_elements_table.cpp. Numbers are copied as written, so the tables hold the published values.
"""
import os
import re
import sys


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                yield line


def sections(path):
    """Lines grouped under their [SECTION ...] headers."""
    result, current = {}, None
    for line in data_lines(path):
        if line.startswith("["):
            current = line[1:line.index("]")]
            result[current] = []
        elif current is not None:
            result[current].append(line)
    return result


def number(token):
    float(token)  # refuses anything that is not a number
    return token if re.search(r"[.eE]", token) else token + ".0"


def row(tokens):
    return "{" + ", ".join(number(t) for t in tokens) + "}"


def moon_terms(astro):
    groups = sections(os.path.join(astro, "moon_lea406b_truncated.txt"))
    out = ["// LEA-406b lunar series (Kudryavtsev 2007, A&A 471, 1069), its largest terms;"
           " made by tools/convert_astro_tables.py.",
           '#include "core/moon_series.h"', ""]
    for section, name, expected in (("DISTANCE", "moon_distance_terms", 140),
                                     ("LONGITUDE", "moon_longitude_terms", 172),
                                     ("LATITUDE", "moon_latitude_terms", 106)):
        key = next(k for k in groups if k.startswith(section))
        terms = []
        for line in groups[key]:
            values = line.split("|")[0].split()[2:]
            if len(values) != 11:
                sys.exit(f"{section}: a term has {len(values)} values, not 11")
            terms.append("    {%s, %s, %s}," % (row(values[0:5]), row(values[5:8]), row(values[8:11])))
        if len(terms) != expected:
            sys.exit(f"{section}: {len(terms)} terms, expected {expected}")
        out.append(f"const lea406_term {name}[{expected}] = {{")
        out += terms
        out += ["};", ""]
    return "\n".join(out)


def moon_short_terms(astro):
    groups = sections(os.path.join(astro, "moon_lowprec_series.txt"))
    out = ["// Low-precision lunar series in Julian years from 1975 Jan 0 (almanac-type approximate formula,"
           " accuracy about 0.01 degree);",
           "// made by tools/convert_astro_tables.py from moon_lowprec_series.txt.",
           '#include "core/moon_short_series.h"', ""]
    for section, name, expected in (("LONGITUDE", "moon_short_longitude_terms", 62),
                                     ("LATITUDE", "moon_short_latitude_terms", 46)):
        key = next(k for k in groups if k.startswith(section))
        terms = []
        for line in groups[key]:
            values = line.split()
            if len(values) != 3:
                sys.exit(f"{section}: a term has {len(values)} values, not 3")
            terms.append("    %s," % row(values))
        if len(terms) != expected:
            sys.exit(f"{section}: {len(terms)} terms, expected {expected}")
        out.append(f"const short_series_term {name}[{expected}] = {{")
        out += terms
        out += ["};", ""]
    return "\n".join(out)


def emb_terms(astro):
    groups = sections(os.path.join(astro, "emb_vsop87_elements.txt"))
    out = ["// VSOP87 elliptic elements of the Earth-Moon barycentre (Bretagnon & Francou 1988, CDS VI/81);"
           " made by tools/convert_astro_tables.py.",
           '#include "core/emb_series.h"', "", "namespace {", ""]
    series = []
    for element in ("a", "lambda", "k", "h", "q", "p"):
        lines = groups["ELEMENT " + element]
        mean = lines[0].split()
        if mean[0] != "MEAN" or len(mean) != 7:
            sys.exit(f"{element}: the first line is not a MEAN line of six coefficients")
        out.append(f"const emb_term {element}_terms[] = {{")
        for line in lines[1:]:
            values = line.split()
            if len(values) != 16:
                sys.exit(f"{element}: a term has {len(values)} values, not 16")
            out.append("    {%s, %s}," % (row(values[0:4]), row(values[4:16])))
        out += ["};", ""]
        series.append(f"    {{{row(mean[1:7])}, {element}_terms, {len(lines) - 1}}},")
    out += ["}  // namespace", "", "const emb_element_series emb_series[6] = {"] + series + ["};", ""]
    return "\n".join(out)


def planet_elements(astro):
    tables = {"1": [], "2a": [], "2b": {}}
    for line in data_lines(os.path.join(astro, "planets_kepler_standish.txt")):
        tokens = line.split()
        table, index = tokens[0], int(tokens[1])
        if table == "2b":
            tables["2b"][index] = tokens[3:7]
        else:
            if index != len(tables[table]) or len(tokens) != 15:
                sys.exit(f"table {table}: row {index} out of order or incomplete")
            tables[table].append(tokens[3:15])
    if len(tables["1"]) != 9 or len(tables["2a"]) != 9:
        sys.exit("tables 1 and 2a need nine rows each")
    out = ["// Standish (JPL), Keplerian elements for approximate positions of the major planets, tables 1, 2a, 2b;"
           " made by tools/convert_astro_tables.py.",
           '#include "core/planet_mean_elements.h"', ""]
    for name, rows in (("planet_elements_1800_2050", tables["1"]), ("planet_elements_3000bc_3000ad", tables["2a"])):
        out.append(f"const planet_mean_elements {name}[9] = {{")
        out += ["    {%s, %s}," % (row(r[0:6]), row(r[6:12])) for r in rows]
        out += ["};", ""]
    out.append("const mean_anomaly_terms planet_mean_anomaly_terms[9] = {")
    out += ["    %s," % row(tables["2b"].get(i, ["0", "0", "0", "0"])) for i in range(9)]
    out += ["};", ""]
    return "\n".join(out)


def keep_layout(text):
    """The tables keep one row per line: clang-format is told to leave them as written."""
    return "// clang-format off\n" + text


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    astro = sys.argv[1]
    target = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "src", "core")
    for name, text in (("moon_series_terms.cpp", moon_terms(astro)),
                       ("moon_short_series_terms.cpp", moon_short_terms(astro)),
                       ("emb_series_terms.cpp", emb_terms(astro)),
                       ("planet_mean_elements_table.cpp", planet_elements(astro))):
        with open(os.path.join(target, name), "w", encoding="utf-8") as f:
            f.write(keep_layout(text))


if __name__ == "__main__":
    main()
