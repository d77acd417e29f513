#pragma once
// The geocentric Moon from a low-precision almanac series (about 0.01 degree) in Julian years from
// 1975 Jan 0, carried from the ecliptic of date to the J2000 ecliptic with the IAU 2006 obliquity
// and precession. The series has Delta T built into its time argument: it takes JD(UT). Kilometres.
#include "core/vector.h"

// A sin(R y + P): amplitude and phase in degrees, rate in degrees per Julian year.
struct short_series_term {
    double amplitude;
    double phase;
    double rate;
};

extern const short_series_term moon_short_longitude_terms[62];
extern const short_series_term moon_short_latitude_terms[46];

// J2000 ecliptic (the scene's axes), km.
vector3<double> moon_position_short_series(double jd_ut);
