/*
 * Computes, for the ground view, how much of the Sun the Moon hides, the colour of the Earth's air
 * along a direction, and whether the Moon's penumbra reaches the Earth. Each result comes from the
 * shared Sun position, the Earth's position and the first satellite record.
 */
#include "bodies/air_and_eclipses.h"

#include <algorithm>
#include <cmath>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/satellite_records.h"
#include "gfx/kvl_draw_struct.h"
#include "solar/planetarium_geometry.h"
#include "surface/planet_atmospheres.h"
#include "surface/shadow_geometry.h"

namespace {

constexpr int EARTH_ATMOSPHERE = 2;

}  // namespace

double sun_covered_fraction(const vector3<double>& point, const vector3<double>& moon, double moon_radius) {
    const vector3<double> to_moon = moon - point, to_sun = sun_position - point;
    const double dm = to_moon.norm(), ds = to_sun.norm();
    // A zero or NaN distance leaves no angle to form, so nothing counts as covered.
    if (!(dm > 0) || !(ds > 0)) return 0;
    // The angular radii are asin of radius over distance, and s comes from the clamped cosine. The
    // overlap is asked in Sun radii, so equal discs with their centres together give the arguments
    // 1 and 0.
    const double am = asin_clamped(moon_radius / dm);
    const double as = asin_clamped(SUN_RADIUS_KM * KM_IN_PC_EXACT / ds);
    const double s = std::acos(std::clamp(dot(to_moon, to_sun) / (dm * ds), -1.0, 1.0));
    return std::max(0.0, disc_overlap_fraction(am / as, s / as));
}

vector3<float> earth_extinction(const kvl_draw_struct& draw, const vector3<double>& u, int steps,
                                float factor) {
    atmosphere_record air;
    if (!get_body_atmosphere(EARTH_ATMOSPHERE, air)) return {1, 1, 1};
    // Dividing by KM_IN_PC_EXACT turns the scene offset into km, and the 1000 turns km into
    // metres.
    const vector3<double> observer =
        (draw.camera.position - planet_object_position(EARTH_INDEX)) * (1000 / KM_IN_PC_EXACT);
    return calc_path_extinction(observer, u, air, steps, factor);
}

bool moon_shadow_on_earth(const kvl_draw_struct& draw) {
    if (!satellites.contains(0)) return false;
    double a, b, c;
    get_moon_radii_eclipse(a, b, c);
    return penumbra_reaches_target(get_satellite_position_for_eclipse(0), a, sun_position, SUN_RADIUS_KM,
                                   planet_object_position(EARTH_INDEX),
                                   get_eclipse_body_radius(draw.main_mode, EARTH_INDEX));
}
