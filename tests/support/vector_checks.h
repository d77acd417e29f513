#pragma once
// Vector helpers of the astronomy tests: ERFA's arrays as our vectors, the angle between two
// directions in arcseconds, and ERFA's Moon in the axes the lunar series use.
#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "core/vector.h"

inline vector3<double> to_vector(const double v[3]) {
    return {v[0], v[1], v[2]};
}

inline double separation_arcsec(const vector3<double>& a, const vector3<double>& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b)) * ERFA_DR2AS;
}

// eraMoon98's geocentric Moon (GCRS) turned to the J2000 ecliptic (the IAU 2006 obliquity), km; JD(TT).
inline vector3<double> erfa_moon_ecliptic_km(double jd_tt) {
    double pv[2][3], r[3][3], ecliptic[3];
    eraMoon98(jd_tt, 0, pv);
    eraIr(r);
    eraRx(84381.406 / ERFA_DR2AS, r);
    eraRxp(r, pv[0], ecliptic);
    return to_vector(ecliptic) * (ERFA_DAU / 1000);
}
