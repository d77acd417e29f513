#pragma once
// B1950 (FK4) catalogue positions to J2000 (FK5), scene directions as right ascension and
// declination, and angles split into hours, minutes, seconds.
#include <cstdint>

#include "core/vector.h"

struct ra_dec_deg {
    float ra = 0;
    float dec = 0;
};

// FK4 to FK5 (Standish; Aoki et al.), E-terms removed. In: degrees, mu_ra in seconds of time and
// mu_dec in arcseconds per tropical century, parallax in arcseconds, radial velocity in km/s.
// Out: degrees, each raised by 360 while negative (a southern declination lies in 270..360).
ra_dec_deg fk4_to_fk5(float ra, float dec, float mu_ra = 0, float mu_dec = 0, float parallax = 0,
                      float radial_velocity = 0);

struct ra_dec_deg_double {
    double ra = 0;
    double dec = 0;
};

// The velocity rows of the same conversion applied to the directions (ra0, dec0) and (ra1, dec1),
// degrees in and out.
ra_dec_deg_double fk4_to_fk5_position(double ra0, double dec0, double ra1, double dec1);

struct ra_dec_rad {
    double ra = 0;  // 0 .. 2 pi
    double dec = 0;
};

// A scene direction (J2000 ecliptic; need not be unit) through the J2000 equator; the zero vector
// gives zeros.
ra_dec_rad direction_to_ra_dec(const vector3<double>& direction);

// A catalogue point at right ascension and declination (J2000, degrees) and `distance` parsecs in
// the scene frame, with the angles and the equatorial point in single precision as the catalogues
// store them.
vector3<float> catalogue_scene_position(float ra_deg, float dec_deg, float distance);

struct hms {
    int16_t hours = 0;
    int16_t minutes = 0;
    float seconds = 0;
};

// An angle in degrees as hours, minutes and seconds of time; a negative angle gives negative parts.
// Whole turns are dropped (370 gives 0h 40m, -370 gives -0h -40m); a non-finite angle gives zeros.
hms degrees_to_hms(double degrees);

struct dms_angle {
    bool negative = false;
    int16_t degrees = 0;
    int16_t minutes = 0;
    float seconds = 0;
};

// An angle in degrees as its sign and the degrees, minutes and seconds of its size; the seconds are
// not rounded into the minutes. A non-finite angle gives zeros.
dms_angle degrees_to_dms(double degrees);
