#pragma once
// The ERFA side of the horizon tests: a J2000 direction in the scene's axes, and its azimuth and
// altitude at a site and time.
#include <erfa.h>
#include <erfam.h>

#include "core/constants.h"
#include "core/vector.h"

// A J2000 (GCRS) direction in the scene's ecliptic axes.
inline vector3<double> scene_direction(double ra_deg, double dec_deg) {
    double p[3], r[3][3], out[3];
    eraS2c(ra_deg * ERFA_DD2R, dec_deg * ERFA_DD2R, p);
    eraIr(r);
    eraRx(OBLIQUITY_J2000_IAU1976, r);
    eraRxp(r, p, out);
    return {out[0], out[1], out[2]};
}

// Azimuth and altitude in degrees of a J2000 direction: precession-nutation to the true equator of
// date, the hour angle from Greenwich apparent sidereal time (UT1 from the observed Delta T, polar
// motion left out).
inline void erfa_az_alt(double jd_tt, double delta_t, double ra_deg, double dec_deg, double lon_deg,
                        double lat_deg, double& az, double& alt) {
    double p[3], rnpb[3][3], q[3], ra, dec;
    eraS2c(ra_deg * ERFA_DD2R, dec_deg * ERFA_DD2R, p);
    eraPnm06a(jd_tt, 0, rnpb);
    eraRxp(rnpb, p, q);
    eraC2s(q, &ra, &dec);
    const double jd_ut = jd_tt - delta_t / 86400;
    const double ha = eraGst06a(jd_ut, 0, jd_tt, 0) + lon_deg * ERFA_DD2R - ra;
    eraHd2ae(ha, dec, lat_deg * ERFA_DD2R, &az, &alt);
    az /= ERFA_DD2R;
    alt /= ERFA_DD2R;
}
