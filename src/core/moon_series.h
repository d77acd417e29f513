#pragma once
// The geocentric Moon from a truncated LEA-406 series (Kudryavtsev 2007) in the mean ecliptic and
// equinox of date, carried to J2000 with the precession of Simon et al. (1994). Time is JD(TT);
// positions in km. A finite JD is expected: the scene's time refuses others (current_time.h).
#include "core/vector.h"

// One term: argument phi = phi0 + phi1 T + ... + phi4 T^4 (T in Julian millennia from J2000, radians),
// value A0 f(p0 + phi) + A1 T f(p1 + phi) + A2 T^2 f(p2 + phi), f = cos for the distance, else sin.
struct lea406_term {
    double argument[5];
    double phase[3];
    double amplitude[3];
};

extern const lea406_term moon_distance_terms[140];   // km
extern const lea406_term moon_longitude_terms[172];  // arcseconds
extern const lea406_term moon_latitude_terms[106];   // arcseconds

vector3<double> lea406_moon_series(double jd);       // ecliptic and equinox of date
vector3<double> moon_equatorial_of_date(double jd);  // equator and equinox of date
vector3<double> moon_position_j2000(double jd);      // J2000 mean equator and equinox
vector3<double> moon_position_ecliptic(double jd);   // J2000 ecliptic: the scene's axes

// Writes "LEA_406b_test.txt": moon_position_j2000 every 219112 days from JD 625673.5 to 2816787.5.
void dump_lea406_test();
