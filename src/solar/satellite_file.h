#pragma once
// Records of "satellites.dat": "KEY: planet key, designation, texture, normal map, three radii (km),
// frame, epoch, a (km), e, periapsis, mean anomaly, inclination, node (degrees), mean motion
// (degrees per day), unused, periapsis and node precession periods (years)" and, for the Laplace and
// ICRF frames, "pole RA, pole Dec (degrees), unused".
#include <cstdio>

struct satellite;

// The next well-formed record into `record`; false at the end of the file. A record with a value
// that is not a finite number, too few values for its frame, an unknown frame, a parent key that
// names no planet or an eccentricity outside 0 .. 1 is skipped whole, with a line on stderr.
bool parse_satellites(satellite& record, FILE* file);
