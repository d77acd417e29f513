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

// The geocentric Moon (ERFA's Moon98) and Sun (from the Earth's heliocentric position, EPV00) in the
// scene's ecliptic axes, au, at a UT Julian date; TT is taken 69.2 s later (the Delta T of 2026,
// which moves the Moon by a hundredth of a degree).
inline void erfa_moon_and_sun(double jd_ut, vector3<double>& moon, vector3<double>& sun) {
    const double jd_tt = jd_ut + 69.2 / 86400;
    double pv_moon[2][3], heliocentric[2][3], barycentric[2][3], r[3][3], out[3];
    eraMoon98(jd_tt, 0, pv_moon);
    eraEpv00(jd_tt, 0, heliocentric, barycentric);
    eraIr(r);
    eraRx(OBLIQUITY_J2000_IAU1976, r);
    eraRxp(r, pv_moon[0], out);
    moon = {out[0], out[1], out[2]};
    eraSxp(-1, heliocentric[0], heliocentric[0]);
    eraRxp(r, heliocentric[0], out);
    sun = {out[0], out[1], out[2]};
}

// The geocentric astrometric J2000 right ascension and declination, degrees, of a planet of ERFA's
// Plan94 (1 Mercury ... 8 Neptune) at a TT Julian date, its light time taken.
inline void erfa_planet_ra_dec(int planet, double jd_tt, double& ra_deg, double& dec_deg) {
    double earth_h[2][3], earth_b[2][3], pv[2][3], p[3];
    eraEpv00(jd_tt, 0, earth_h, earth_b);
    double light_days = 0;
    for (int i = 0; i < 3; ++i) {
        eraPlan94(jd_tt - light_days, 0, planet, pv);
        eraPmp(pv[0], earth_h[0], p);
        light_days = eraPm(p) * ERFA_AULT / ERFA_DAYSEC;
    }
    double ra = 0, dec = 0;
    eraC2s(p, &ra, &dec);
    ra_deg = eraAnp(ra) / ERFA_DD2R;
    dec_deg = dec / ERFA_DD2R;
}
