#pragma once
// ".ppi" trajectory files: 128-byte records of sixteen little-endian doubles (t0..t3, x0..x3, y0..y3,
// z0..z3; JD, and km from the solar-system barycentre on the J2000 ecliptic axes), no header, read
// until a short read.
#include <string>

#include "solar/trajectory.h"

// Reads the file into `trajectory` in scene units and indexes it. A record whose times do not
// increase, or that starts before the previous one ends, is dropped; a cut record at the end is
// ignored; an empty file, a cut one and the dropped records get a line each on stderr for the file. A file
// that cannot be opened leaves the trajectory as it was, named with `lacking` (what the show lacks without
// it) unless it is simply not there and `may_be_absent`; one without a usable record leaves it empty and
// not loaded. Returns whether it is loaded.
bool load_ppi_file(const std::string& path, kvl_trajectory& trajectory,
                   const char* lacking = "its trajectory is not read", bool may_be_absent = true);
