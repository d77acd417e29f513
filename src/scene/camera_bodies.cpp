/*
 * Reads body sizes, the current location and terrain height from the records, and turns each
 * answer that is out of range or not finite into 0, which callers take as none. A radii triple is
 * all-or-nothing: one bad axis zeroes all three.
 */
#include "scene/camera_bodies.h"

#include <cmath>

#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/topo_sphere.h"
#include "scene/landing_site.h"
#include "scene/planet_lonlat.h"
#include "script/object_table.h"

namespace {

// Zero and negative values are also rejected, so -5 and NaN both give 0.
double finite_or_zero(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

vector3<double> positive_radii_or_zero(const vector3<double>& r) {
    const bool valid = finite_or_zero(r.x) > 0 && finite_or_zero(r.y) > 0 && finite_or_zero(r.z) > 0;
    return valid ? r : vector3<double>{};
}

}  // namespace

double body_planet_radius_km(int planet) {
    return finite_or_zero(planet_radius_km(planet));
}

double body_satellite_radius_km(int satellite) {
    // The x radius stands for the satellite's single radius.
    return finite_or_zero(satellite_radii_km(satellite).x);
}

double body_planet_flattening(int planet) {
    const double f = planet_flattening(planet);
    // f = 1 would give a polar radius of a(1 - f) = 0, so the range is half-open.
    return f >= 0 && f < 1 ? f : 0;
}

vector3<double> body_satellite_radii_km(int satellite) {
    return positive_radii_or_zero(satellite_radii_km(satellite));
}

vector3<double> body_small_body_radii_km(int body) {
    return positive_radii_or_zero(get_small_object_radii(body));
}

// Only the targeted planet lies under the view.
double body_terrain_height_under_view_m(int planet) {
    const kvl_object target = current_target_object();
    if (target.kind != OBJECT_PLANET || target.index != planet) return 0;
    const auto [longitude, latitude] = get_lonlat_over_target();
    return planet_site_terrain_height_m(planet, longitude, latitude);
}

void body_landing_site(double& longitude, double& latitude, double& height) {
    const location here = current_location();
    longitude = here.longitude;
    latitude = here.latitude;
    height = here.ellipsoidal_height;
    // One bad coordinate resets all three, so a partly valid triple is never returned.
    if (!std::isfinite(longitude) || !std::isfinite(latitude) || !std::isfinite(height))
        longitude = latitude = height = 0;
}
