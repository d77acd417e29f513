/*
 * Converts B1950 FK4 entries to J2000 FK5 by taking the E-terms out of the unit vector and
 * applying fixed blocks to position and velocity. It also turns scene directions back into
 * equatorial angles, places catalogue stars in the scene and splits angles into sexagesimal parts.
 */
#include "core/coordinate_conversions.h"

#include <cmath>

#include <algorithm>
#include <numbers>

#include "core/constants.h"
#include "core/matrix3.h"

namespace {

const matrix3<double> M11{{0.9999256782, -0.011182061, -0.0048579477, 0.0111820609, 0.9999374784,
                           -0.0000271765, 0.0048579479, -0.0000271474, 0.9999881997}};
const matrix3<double> M12{{2.4239502e-6, -2.71066e-8, -1.17766e-8, 2.71066e-8, 2.4239788e-6, -6.59e-11,
                           1.17766e-8, -6.58e-11, 2.4241017e-6}};
const matrix3<double> M21{
    {-0.00055, -0.23854, 0.43574, 0.23849, -0.00267, -0.00854, -0.43562, 0.01225, 0.00212}};
const matrix3<double> M22{{0.99994704, -0.01118251, -0.00485767, 0.01118251, 0.99995883, -0.00002718,
                           0.00485767, -0.00002714, 1.00000956}};
const vector3<double> E_TERMS{-1.62557e-6, -0.31919e-6, -0.13843e-6};  // radians
const vector3<double> E_TERMS_RATE{1.245e-3, -1.58e-3, -0.659e-3};     // arcsec per tropical century

vector3<double> unit_vector(double ra_deg, double dec_deg) {
    const double a = ra_deg * DEG_TO_RAD, d = dec_deg * DEG_TO_RAD;
    return {std::cos(a) * std::cos(d), std::sin(a) * std::cos(d), std::sin(d)};
}

// Adds whole turns until the value is non-negative, so -30 becomes 330; a declination of -20 also
// becomes 340.
double positive_degrees(double radians) {
    double deg = radians / DEG_TO_RAD;
    while (deg < 0) deg += 360;
    return deg;
}

ra_dec_deg_double to_ra_dec(const vector3<double>& r) {
    return {positive_degrees(std::atan2(r.y, r.x)),
            positive_degrees(std::atan2(r.z, std::sqrt(r.x * r.x + r.y * r.y)))};
}

}  // namespace

ra_dec_deg fk4_to_fk5(float ra, float dec, float mu_ra, float mu_dec, float parallax, float radial_velocity) {
    const double a = ra * DEG_TO_RAD, d = dec * DEG_TO_RAD;
    const vector3<double> r0 = unit_vector(ra, dec);
    // Removes the E-terms: the change is the part of E_TERMS perpendicular to r0, so r1 stays of
    // unit length to first order.
    const vector3<double> r1 = r0 - E_TERMS + r0 * dot(E_TERMS, r0);
    const vector3<double> along_ra{-std::sin(a) * std::cos(d), std::cos(a) * std::cos(d), 0};
    const vector3<double> along_dec{-std::cos(a) * std::sin(d), -std::sin(a) * std::sin(d), std::cos(d)};
    // mu_ra is multiplied by 15 to turn seconds of time into arcseconds, and along_ra already
    // carries the cos(dec) factor. The E-term rate comes out the same way as the E-terms.
    const vector3<double> velocity = along_ra * (15.0 * mu_ra) + along_dec * double(mu_dec) +
                                     r0 * (21.094502 * radial_velocity * parallax) - E_TERMS_RATE +
                                     r0 * dot(E_TERMS_RATE, r0);
    // M11 carries the position and M12 the velocity; to_ra_dec needs no unit vector, since atan2
    // ignores scale.
    const ra_dec_deg_double out = to_ra_dec(M11 * r1 + M12 * velocity);
    return {float(out.ra), float(out.dec)};
}

ra_dec_deg_double fk4_to_fk5_position(double ra0, double dec0, double ra1, double dec1) {
    return to_ra_dec(M21 * unit_vector(ra0, dec0) + M22 * unit_vector(ra1, dec1));
}

hms degrees_to_hms(double degrees) {
    hms out;
    if (!std::isfinite(degrees)) return out;
    degrees = std::fmod(degrees, 360);  // keeps the hours within the 16-bit field
    out.hours = int16_t(std::trunc(degrees / 15));
    // Works in minutes times 15, so the hour remainder is not divided first: 100.5 gives 6 h, then
    // 630, then 42 m and 0 s.
    const double minutes_x15 = (degrees - 15.0 * out.hours) * 60;
    out.minutes = int16_t(std::trunc(minutes_x15 / 15));
    out.seconds = float((minutes_x15 - 15.0 * out.minutes) * 60 / 15);
    return out;
}

dms_angle degrees_to_dms(double degrees) {
    dms_angle out;
    if (!std::isfinite(degrees)) return out;
    out.negative = degrees < 0;
    // For example, -12.5 gives negative, 12 degrees, 30 minutes and 0 seconds.
    const double size = std::fmod(std::fabs(degrees), 360);  // keeps the degrees within 16 bits
    out.degrees = int16_t(std::trunc(size));
    const double minutes = (size - out.degrees) * 60;
    out.minutes = int16_t(std::trunc(minutes));
    out.seconds = float((minutes - out.minutes) * 60);
    return out;
}

vector3<float> catalogue_scene_position(float ra_deg, float dec_deg, float distance) {
    // The trigonometry and products are in float, as the catalogues store them; only the rotation
    // into ecliptic axes is in double.
    const float a = float(ra_deg * DEG_TO_RAD), d = float(dec_deg * DEG_TO_RAD);
    const vector3<double> v{double(distance * std::cos(d) * std::cos(a)),
                            double(distance * std::cos(d) * std::sin(a)), double(distance * std::sin(d))};
    const vector3<double> p = MAT_EQ_TO_ECL * v;
    return {float(p.x), float(p.y), float(p.z)};
}

ra_dec_rad direction_to_ra_dec(const vector3<double>& direction) {
    const double n = direction.norm();
    if (!(n > 0) || !std::isfinite(n)) return {};
    const vector3<double> e = MAT_ECL_TO_EQ * (direction / n);
    double ra = std::atan2(e.y, e.x);
    if (ra < 0) ra += 2 * std::numbers::pi;
    // The clamp stops rounding just past 1 from making asin return NaN.
    return {ra, std::asin(std::clamp(e.z, -1.0, 1.0))};
}
