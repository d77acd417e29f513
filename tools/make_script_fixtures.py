#!/usr/bin/env python3
"""Writes the generated fixtures of tests/fixtures/script/ next to the hand-written ones.

- program_bom_crlf.kvd and sequence_bom_crlf.kvd: program.kvd and sequence.kvd with a UTF-8
  byte-order mark and CRLF line ends;
- long_line.kvd: a set whose one command line is 5000 characters long; from character 4096 on it
  reads as a command of its own, so a reader that splits long lines shows it.

usage: make_script_fixtures.py [FIXTURE_DIR]   (default: tests/fixtures/script)
"""

import os
import sys

LINE_LENGTH = 5000
SPLIT_AT = 4095  # the first 4095 characters, then the rest


def crlf_bom_copy(directory, source, target):
    with open(os.path.join(directory, source), encoding="utf-8", newline="") as f:
        text = f.read()
    with open(os.path.join(directory, target), "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))


def items_to_length(line, length):
    """Key items appended until the line has exactly `length` characters."""
    n = 0
    while len(line) + len(", K0000") <= length:
        line += ", K%04d" % n
        n += 1
    return line + "X" * (length - len(line))


def long_line():
    head = items_to_length("SetKeyGroup(LONG", SPLIT_AT - 2) + ", "
    line = items_to_length(head + "SwitchOff(SUN_DISP)", LINE_LENGTH - 1) + ")"
    assert len(line) == LINE_LENGTH and line[SPLIT_AT:].startswith("SwitchOff(")
    return line


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/script"
    crlf_bom_copy(directory, "program.kvd", "program_bom_crlf.kvd")
    crlf_bom_copy(directory, "sequence.kvd", "sequence_bom_crlf.kvd")
    with open(os.path.join(directory, "long_line.kvd"), "w", encoding="utf-8", newline="\n") as f:
        f.write("DefCommandSet[LONG]\n" + long_line() + "\nSetScale(1)\n")


if __name__ == "__main__":
    main()
