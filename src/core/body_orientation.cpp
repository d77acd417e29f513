/*
 * Builds each body's pole and body matrices at a JD(TT). The pole right ascension, declination and
 * prime meridian W, all in degrees, are turned into axis rotations and composed with the fixed
 * ecliptic-to-equatorial matrix, so the results act on scene vectors. The Earth alone takes its
 * matrices from its own rotation model.
 */
#include "core/body_orientation.h"

#include "core/constants.h"
#include "core/earth_rotation.h"
#include "core/frame_rotations.h"

namespace {

constexpr int EARTH = 2;

// Built on the first call as a function-local static and shared by every later call.
const matrix3<double>& ecliptic_to_equatorial() {
    static const matrix3<double> s = frame_r1(-OBLIQUITY_J2000_IAU1976);
    return s;
}

}  // namespace

orientation_matrices orientation_from_elements(const rotation_elements& e) {
    // Rightmost first: the scene vector goes to equatorial axes, then R3(90 + ra) and R1(90 - dec)
    // bring the body's pole onto the third axis; the body matrix adds the spin W about that pole.
    const matrix3<double> pole =
        frame_r1((90 - e.dec) * DEG_TO_RAD) * frame_r3((90 + e.ra) * DEG_TO_RAD) * ecliptic_to_equatorial();
    return {pole, frame_r3(e.w * DEG_TO_RAD) * pole};
}

orientation_matrices planet_orientation(int type, double jd_tt) {
    if (type == EARTH) {
        const orientation_matrices earth = earth_orientation(jd_tt);
        // earth_orientation works on equatorial vectors, so S is applied first here as well.
        return {earth.pole * ecliptic_to_equatorial(), earth.body * ecliptic_to_equatorial()};
    }
    return orientation_from_elements(planet_rotation_elements(type, jd_tt));
}

orientation_matrices satellite_orientation(int type, double jd_tt) {
    return orientation_from_elements(satellite_rotation_elements(type, jd_tt));
}

orientation_matrices small_object_orientation(int type, double jd_tt) {
    return orientation_from_elements(small_object_rotation_elements(type, jd_tt));
}
