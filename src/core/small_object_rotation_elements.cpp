/*
 * Gives the pole (RA and Dec in degrees) and the prime-meridian angle W of the bodies that have a
 * rotation model, at a TT Julian date. The type picks one of five fixed models, numbered 0 to 4
 * like the five keys. Two of the models give their pole in ecliptic coordinates, which
 * ecliptic_pole converts. Any other type gives a pole at Dec 90 with W fixed at 0.
 */
#include <cmath>

#include "core/constants.h"
#include "core/rotation_elements.h"
#include "core/time_span.h"

const char* const SMALL_BODY_ROTATION_KEYS[SMALL_BODY_ROTATION_TYPES] = {
    "MP_1", "MP_25143", "MP_162173", "MP_10199", "MP_101955",
};

namespace {

// A pole given by ecliptic longitude and latitude (radians), as equatorial RA and Dec in degrees.
rotation_elements ecliptic_pole(double longitude, double latitude, double w) {
    // Unit vector of the pole in ecliptic axes, which MAT_ECL_TO_EQ then turns into equatorial
    // axes.
    const vector3<double> ecliptic{std::cos(latitude) * std::cos(longitude),
                                   std::cos(latitude) * std::sin(longitude), std::sin(latitude)};
    const vector3<double> p = MAT_ECL_TO_EQ * ecliptic;
    // atan2 gives an RA in -180..180. The clamp on z keeps asin defined when rounding pushes |z| a
    // little past 1.
    return {std::atan2(p.y, p.x) / DEG_TO_RAD, std::asin(std::fmax(-1.0, std::fmin(1.0, p.z))) / DEG_TO_RAD,
            w};
}

}  // namespace

rotation_elements small_object_rotation_elements(int type, double jd_tt) {
    // The days are clamped to the supported span, so W stays finite for any input date.
    const double d = days_from_j2000(jd_tt);
    switch (type) {
    case 0:
        return {291, 59, 170.9 + 952.1532 * d};
    case 1:
        return {90.53, -66.3, 712.143 * d};
    case 2:
        return ecliptic_pole(0, -90 * DEG_TO_RAD, 24 + 1132.81762 * d);
    case 3:
        return {151.25, 41.4833, 1233.5808 * d};
    case 4:
        return ecliptic_pole(45 * DEG_TO_RAD, -1.53588974175501, 2010.4899 * d);
    default:
        return {0, 90, 0};
    }
}
