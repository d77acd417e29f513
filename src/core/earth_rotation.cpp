/*
 * Gives the Earth rotation angle from the UT days since J2000, and chooses the concise or the
 * long-term pole model by distance from J2000 in Julian years.
 */
#include "core/earth_rotation.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/concise_precession_nutation.h"
#include "core/frame_rotations.h"
#include "core/long_term_precession.h"
#include "core/time_scales.h"
#include "core/time_span.h"

namespace {
constexpr double CONCISE_SERIES_YEARS = 200;
}

double earth_rotation_angle(double jd_tt) {
    const double days_ut = days_from_j2000(jd_tt_to_ut(jd_tt));
    return TWO_PI * (0.779057273264 + 1.0027378119113546 * days_ut);
}

orientation_matrices earth_orientation(double jd_tt) {
    const bool near = std::fabs(jd_tt - JD_J2000) / DAYS_PER_JULIAN_YEAR < CONCISE_SERIES_YEARS;
    const matrix3<double> c = near ? concise_cio_matrix(jd_tt) : long_term_precession_matrix(jd_tt);
    // The body matrix turns the CIO frame by the rotation angle about its third axis.
    return {c, frame_r3(earth_rotation_angle(jd_tt)) * c};
}
