/*
 * Keeps a map from planet index to its atmosphere and answers the drawers' and the planetarium's
 * questions from it. init_planet_atmospheres fills the entries for the Earth (2) and Mars (3),
 * reading each radius from the planet records and the zoom factor at the moment it runs, so a
 * later zoom change is not seen until it runs again. get_body_atmosphere turns the stored metres
 * into the kilometre record, and calc_path_extinction turns that record back into metres before it
 * hands a start point and unit direction to the float scattering routine.
 */
#include "surface/planet_atmospheres.h"

#include <algorithm>
#include <cmath>

#include "core/planet_records.h"
#include "formats/settings.h"
#include "scene/zoom_magnification.h"
#include "surface/atmospheric_scattering.h"

namespace {

// Kilometres times 1000 times the current zoom factor, e.g. a 6378 km record at factor 1 gives
// 6378000 m; 0 for an index outside the records.
double planet_radius_m(int planet) {
    if (planet < 0 || size_t(planet) >= planets.size()) return 0;
    return planets[size_t(planet)].radius * 1000 * current_zoom_factor(0);
}

}  // namespace

std::map<int, atmosphere> planet_atmospheres;

void set_planet_atmosphere(int planet, const atmosphere& a) {
    // operator[] replaces any earlier entry for the same planet.
    planet_atmospheres[planet] = a;
}

void init_planet_atmospheres() {
    // Mars shares the Earth's intensity setting: there is no setting of its own.
    const double intensity = global_settings.earth.atmosphere_intensity;
    set_planet_atmosphere(2, {planet_radius_m(2), 8000, 2.69e25, 6.0, intensity});
    set_planet_atmosphere(3, {planet_radius_m(3), 11000, 4e23, 8.0, intensity});
}

bool has_atmosphere(int index) {
    return planet_atmospheres.contains(index);
}

bool get_body_atmosphere(int body, atmosphere_record& out) {
    const auto it = planet_atmospheres.find(body);
    if (it == planet_atmospheres.end()) return false;
    // The stored values are in metres, so dividing by 1000 gives the kilometre record, e.g.
    // 6378000 becomes 6378.
    out = {it->second.radius / 1000, it->second.scale_height / 1000, it->second.number_density};
    return true;
}

vector3<float> calc_path_extinction(const vector3<double>& observer_m, const vector3<double>& u,
                                    const atmosphere_record& air, int steps, float factor) {
    const double R = air.radius_km * 1000, H = air.scale_height_km * 1000;
    // An observer below the ground is moved out to the ground radius along its own direction; one
    // at the exact centre starts at (0, 0, R) instead.
    const double r0 = std::max(observer_m.norm(), R);
    const vector3<double> pos =
        observer_m.norm() > 0 ? observer_m * (r0 / observer_m.norm()) : vector3<double>{0, 0, r0};
    // A zero-length u falls back to +z rather than dividing by zero.
    const vector3<double> dir = u.norm() > 0 ? u.normalized() : vector3<double>{0, 0, 1};
    // The top of the air is 20 scale heights up, e.g. R + 160 km for H = 8 km, and steps is raised
    // to at least 2.
    return calc_path_extinction(float(r0), float(R + 20 * H), float(air.density), float(H), factor,
                                vector3<float>{float(pos.x), float(pos.y), float(pos.z)},
                                vector3<float>{float(dir.x), float(dir.y), float(dir.z)}, std::max(steps, 2));
}

vector3<float> calc_attenuation_to_point(const vector3<double>& camera, const vector3<double>& body,
                                         const vector3<double>& sun, double radius_m, double scale_height_m,
                                         double density, int samples) {
    // The glint's air reaches ten scale heights up.
    return calc_sun_glint(camera, body, sun, radius_m, 10, scale_height_m, density, 1, std::max(samples, 2));
}
