#!/usr/bin/env python3
"""Finds stand-ins (weak definitions in stand_ins.cpp) whose real owner now defines them.

The libraries are linked whole, so the real definition wins silently and the forgotten
stand-in is dead code that still reads as "not built yet"; linked from an archive in the
usual way, the stand-in could even win. With --list, prints the stand-ins still standing.

usage: check_joints.py [--list] LIBRARY.a|OBJECT.o...
"""

import os
import re
import subprocess
import sys

GROUP_SECTION = re.compile(r"^\s+\[\s*(\d+)\]\s")  # "   [   62]   .text._Z6helperi" under a COMDAT group


def object_listings(path):
    """[(object name, readelf lines)] for a library (one per member) or an object file.

    Read with readelf rather than nm: nm shows inline functions and template instances as
    weak too, and only their COMDAT group tells them apart from a [[gnu::weak]] definition.
    """
    text = subprocess.run(["readelf", "-W", "-g", "-s", path], check=True,
                          capture_output=True, text=True).stdout
    listings, seen = [(path, [])], {}
    for line in text.splitlines():
        if line.startswith("File: "):
            member = line[len("File: "):]
            seen[member] = seen.get(member, 0) + 1  # an archive may hold two objects of one name
            listings.append((member if seen[member] == 1 else f"{member}#{seen[member]}", []))
        else:
            listings[-1][1].append(line)
    return listings


def definitions(lines):
    """(weak definitions outside COMDAT groups, strong definitions) of one object's listing."""
    grouped, weak, strong = set(), set(), set()
    for line in lines:
        fields = line.split()
        section_of_group = GROUP_SECTION.match(line)
        if section_of_group:
            grouped.add(section_of_group.group(1))
        elif len(fields) == 8 and fields[0].endswith(":") and fields[6] != "UND":
            bind, section, symbol = fields[4], fields[6], fields[7]
            if bind == "WEAK" and section not in grouped:
                weak.add(symbol)
            elif bind == "GLOBAL":
                strong.add(symbol)
    return weak, strong


def is_stand_in_object(name):
    """Whether the object, "path.o" or "library.a(member.o)", is compiled from a stand_ins file."""
    member = name.rsplit("(", 1)[-1]
    return os.path.basename(member).startswith("stand_ins")


def demangled(symbols):
    """{mangled: readable} for the given symbol names."""
    symbols = sorted(symbols)
    text = subprocess.run(["c++filt"], input="\n".join(symbols), check=True,
                          capture_output=True, text=True).stdout
    return dict(zip(symbols, text.splitlines()))


def overridden_stand_ins(objects):
    """[(symbol, stand-in object, owning object)] for each stand-in also defined strongly."""
    owners = {}
    for name, (_, strong) in objects.items():
        for symbol in strong:
            owners.setdefault(symbol, name)
    return [(symbol, name, owners[symbol])
            for name, (weak, _) in sorted(objects.items()) if is_stand_in_object(name)
            for symbol in sorted(weak) if symbol in owners]


def standing_stand_ins(objects):
    """{stand-in object: [symbol]} for the stand-ins nothing defines strongly yet."""
    defined = set().union(*(strong for _, strong in objects.values()))
    return {name: sorted(weak - defined)
            for name, (weak, _) in sorted(objects.items())
            if is_stand_in_object(name) and weak - defined}


def main(argv):
    listing = "--list" in argv[1:]
    paths = [arg for arg in argv[1:] if arg != "--list"]
    if not paths:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    objects = {}
    for path in paths:
        objects.update((name, definitions(lines)) for name, lines in object_listings(path))

    if listing:
        standing = standing_stand_ins(objects)
        names = demangled(set().union(*standing.values()))
        for name, symbols in standing.items():
            print(f"{name}:")
            for readable in sorted(names[symbol] for symbol in symbols):
                print(f"    {readable}")
        return 0

    overridden = overridden_stand_ins(objects)
    names = demangled(symbol for symbol, _, _ in overridden)
    for symbol, stand_in, owner in overridden:
        print(f"{names[symbol]}: stand-in in {stand_in} left behind, {owner} defines it")
    return 1 if overridden else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
