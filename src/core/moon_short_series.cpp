/*
 * Computes a low-precision Moon position. Sine series in Julian years from the 1975 epoch give
 * longitude and latitude of date, and a cosine series gives the horizontal parallax, which is
 * turned into distance. The vector is then rotated from the ecliptic of date to the equator of
 * date by the IAU 2006 mean obliquity, back to the J2000 equator by the transposed precession
 * matrix, and on to the J2000 ecliptic.
 */
#include "core/moon_short_series.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/constants.h"
#include "core/frame_rotations.h"
#include "core/precession_iau2006.h"
#include "core/time_span.h"

namespace {

constexpr double SERIES_EPOCH_JD = 2442412.5;  // 1975 Jan 0.0
constexpr double EARTH_RADIUS_KM = 6378.14;

// Every amplitude, phase and product rate times y is in degrees, so sin_deg takes the sum
// directly.
template <size_t N>
double series_sum(const short_series_term (&terms)[N], double y) {
    double sum = 0;
    for (const short_series_term& t : terms) sum += t.amplitude * sin_deg(t.rate * y + t.phase);
    return sum;
}

// Longitude, latitude (degrees) and distance (km) in the ecliptic and equinox of date.
vector3<double> ecliptic_of_date(double jd_ut) {
    double y = (jd_ut - SERIES_EPOCH_JD) / 365.25;
    // This small time correction is in years: at y = 0 it adds 1.43e-6 years, about 45 seconds.
    y += (0.0317 * y + 1.43) * 1e-6;
    // c1 slightly perturbs the argument of the main 6.2887-degree longitude term.
    const double c1 = 0.004 * sin_deg(93.8 - 1.33 * y) + 0.002 * sin_deg(248.6 - 19.34 * y) +
                      0.0006 * sin_deg(66 + 0.2 * y) + 0.0006 * sin_deg(249 - 19.3 * y);
    // Longitude is left unreduced in degrees; the sin_deg and cos_deg calls below accept any size
    // of angle.
    const double lambda = 4812.67881 * y + 124.8754 + 6.2887 * sin_deg(4771.9886 * y + 338.915 + c1) +
                          series_sum(moon_short_longitude_terms, y);
    const double c2 = 0.0267 * sin_deg(68.64 - 19.341 * y) + 0.0043 * sin_deg(342 - 19.36 * y) +
                      0.004 * sin_deg(93.8 - 1.33 * y) + 0.002 * sin_deg(248.6 - 19.34 * y) +
                      0.0005 * sin_deg(358 - 19.4 * y);
    const double beta =
        5.1282 * sin_deg(4832.0202 * y + 236.231 + c2) + series_sum(moon_short_latitude_terms, y);
    const double parallax = 0.9507 + 0.0518 * cos_deg(4771.989 * y + 338.92) +
                            0.0095 * cos_deg(287.2 - 4133.35 * y) + 0.0078 * cos_deg(8905.34 * y + 51.7) +
                            0.0028 * cos_deg(9543.98 * y + 317.8) + 0.0009 * cos_deg(13677.3 * y + 31) +
                            0.0005 * cos_deg(305 - 8545.4 * y) + 0.0004 * cos_deg(284 - 3773.4 * y) +
                            0.0003 * cos_deg(4412 * y + 342);
    // Distance is the Earth radius divided by the parallax in radians. For example, 0.9507 degrees
    // is 0.016593 rad, which gives about 384,400 km.
    const double r = EARTH_RADIUS_KM / (parallax * DEG_TO_RAD);
    return {r * cos_deg(beta) * cos_deg(lambda), r * cos_deg(beta) * sin_deg(lambda), r * sin_deg(beta)};
}

// IAU 2006 mean obliquity of date, T in Julian centuries.
double mean_obliquity_iau2006(double T) {
    // The polynomial is summed in arcseconds and converted to radians once, at the end.
    return (OBLIQUITY_J2000_IAU2006_ARCSEC +
            T * (-46.836769 + T * (-0.0001831 + T * (0.0020034 + T * (-0.000000576 - 0.0000000434 * T))))) *
           RAD_PER_ARCSEC;
}

}  // namespace

vector3<double> moon_position_short_series(double jd_ut) {
    const double T = (jd_ut - JD_J2000) / 36525;
    const vector3<double> equator_of_date = frame_r1(-mean_obliquity_iau2006(T)) * ecliptic_of_date(jd_ut);
    const vector3<double> j2000 = precession_matrix_iau2006(jd_ut).transposed() * equator_of_date;
    // The final rotation by the J2000 obliquity takes the J2000 equator to the J2000 ecliptic.
    return frame_r1(OBLIQUITY_J2000_IAU2006_ARCSEC * RAD_PER_ARCSEC) * j2000;
}
