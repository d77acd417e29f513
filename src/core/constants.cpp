/*
 * Builds the frame matrices declared in constants.h once, during static initialisation. The
 * ecliptic-equator pair comes from the rounded obliquity, the galactic-to-equatorial matrix from
 * the galactic centre and pole directions, and the rest are transposes and products of these.
 * Later definitions use earlier ones, which this file initialises in the order written.
 */
#include "core/constants.h"

#include <cmath>

namespace {

matrix3<double> ecliptic_to_equatorial(bool inverse) {
    const double angle = -ECLIPTIC_OBLIQUITY_DEG * DEG_TO_RAD;
    const double c = std::cos(angle), s = -std::sin(angle);
    // Flipping the sign of the sine transposes the rotation about the x axis, which gives its
    // inverse.
    const double t = inverse ? -s : s;
    return {{1, 0, 0, 0, c, -t, 0, t, c}};
}

// Unit vector of an RA/Dec in float degrees; products in double, stored as float.
vector3<float> direction(float ra_deg, float dec_deg) {
    const double a = ra_deg * DEG_TO_RAD, d = dec_deg * DEG_TO_RAD;
    return {float(std::cos(a) * std::cos(d)), float(std::sin(a) * std::cos(d)), float(std::sin(d))};
}

matrix3<double> galactic_to_equatorial() {
    const vector3<float> g = direction(GALACTIC_CENTER_RA_DEG, GALACTIC_CENTER_DEC_DEG);
    const vector3<float> n = direction(GALACTIC_POLE_RA_DEG, GALACTIC_POLE_DEC_DEG);
    const vector3<float> y = cross(n, g);  // not renormalised: g and n are perpendicular to 2e-6
    return {{g.x, y.x, n.x, g.y, y.y, n.y, g.z, y.z, n.z}};
}

}  // namespace

const matrix3<double> MAT_ECL_TO_EQ = ecliptic_to_equatorial(false);
const matrix3<double> MAT_EQ_TO_ECL = ecliptic_to_equatorial(true);
const matrix3<double> MAT_GAL_TO_EQ = galactic_to_equatorial();
const matrix3<double> MAT_EQ_TO_GAL = MAT_GAL_TO_EQ.transposed();
const matrix3<double> MAT_GAL_TO_ECL = MAT_EQ_TO_ECL * MAT_GAL_TO_EQ;
const matrix3<double> MAT_ECL_TO_GAL = MAT_GAL_TO_ECL.transposed();
