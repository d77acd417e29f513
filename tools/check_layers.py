#!/usr/bin/env python3
"""Checks the #include "folder/..." lines under a source tree against the layers.

Each folder of src/ builds as its own library, so a folder may include only the
folders below it: the bottom folders and the middle folders each in their order, and
only src/main.cpp may include the shell (app). A weak definition is refused anywhere: the
libraries are linked whole, so a weak definition would silently lose to, or replace, its owner.

usage: check_layers.py SRC_DIR   (prints each offending include, exits 1 if any)
"""

import os
import re
import sys

BOTTOM = ["core", "platform", "formats", "gfx"]
MIDDLE = ["script", "scene", "deepsky", "solar", "surface", "guides", "bodies", "display", "ui", "net"]
SHELL = "app"
MAIN = "main.cpp"
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".cpp", ".cc", ".cxx", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
WEAK = re.compile(r'\[\[\s*gnu::weak\s*\]\]|__attribute__\s*\(\(\s*weak\b|^\s*#\s*pragma\s+weak\b')


def folder_of(rel_path):
    """The subsystem folder of a path relative to src/ ('' for files at the top)."""
    parts = rel_path.split("/")
    return parts[0] if len(parts) > 1 else ""


def source_files(src_dir):
    """Every source file under src_dir, as paths relative to it, in a stable order."""
    found = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(root, name), src_dir).replace(os.sep, "/"))
    return found


def includes_of(src_dir, rel_path):
    """(line number, included path as written, included path relative to src/) per quoted include."""
    result = []
    with open(os.path.join(src_dir, rel_path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            written = match.group(1)
            here = os.path.dirname(rel_path)
            if written.startswith("."):
                target = os.path.normpath(os.path.join(here, written)).replace(os.sep, "/")
            elif "/" not in written:
                target = f"{here}/{written}" if here else written  # found next to the includer first
            else:
                target = written
            result.append((number, written, target))
    return result


def weak_definitions(src_dir, rel_path):
    """Line numbers of the weak definitions in a source file, comments left aside."""
    found = []
    with open(os.path.join(src_dir, rel_path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if WEAK.search(line.split("//", 1)[0]):
                found.append(number)
    return found


def layer_problem(rel_path, source, target):
    """Why an include from folder `source` of `target` breaks the layers, or None if it does not."""
    if rel_path == MAIN or source == target:
        return None
    if target not in BOTTOM + MIDDLE + [SHELL]:
        return f"unknown folder {target or '(top of src)'}"
    if target == SHELL:
        return f"only {MAIN} may include {SHELL}"
    if source in BOTTOM and not (target in BOTTOM and BOTTOM.index(target) < BOTTOM.index(source)):
        return f"{source} may include only " + ", ".join(BOTTOM[:BOTTOM.index(source) + 1])
    if source in MIDDLE and target in MIDDLE and MIDDLE.index(target) > MIDDLE.index(source):
        below = MIDDLE[:MIDDLE.index(source)]
        return f"{source} may include of the middle folders only " + (", ".join(below) if below else "none")
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src_dir = os.path.normpath(argv[1])
    shown = os.path.basename(src_dir)
    problems = []

    for rel_path in source_files(src_dir):
        source = folder_of(rel_path)
        if rel_path != MAIN and source not in BOTTOM + MIDDLE + [SHELL]:
            problems.append(f"{shown}/{rel_path}: (file in unknown folder {source or '(top of src)'})")
            continue
        for number in weak_definitions(src_dir, rel_path):
            problems.append(f"{shown}/{rel_path}:{number}: (weak definition)")
        for number, written, resolved in includes_of(src_dir, rel_path):
            target = folder_of(resolved)
            reason = layer_problem(rel_path, source, target)
            if reason:
                problems.append(f'{shown}/{rel_path}:{number}: "{written}" ({reason})')

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
