/*
 * Geometry and switch helpers of the planetarium view: coordinate conversion, the radii and
 * positions used for eclipses, the sky direction from the camera and the sky-sphere test. With
 * SWITCH_ECLIPSE_APPLY_ZOOM on, eclipses use the zoomed radius, the Moon radii times the zoom
 * factor and stored satellite positions; with it off, the table radius and positions with the
 * Moon's distance scale undone.
 */
#include "solar/planetarium_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "gfx/srgb_tables.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/body_radii.h"

namespace {

constexpr double DEG = M_PI / 180;

}  // namespace

vector3<double> lonlat_to_vector(double longitude, double latitude) {
    // c is the colatitude: latitude 90 gives (0, 0, 1), and longitude 0 with latitude 0 gives (1,
    // 0, 0).
    const double lon = longitude * DEG, c = (90 - latitude) * DEG;
    return {std::cos(lon) * std::sin(c), std::sin(lon) * std::sin(c), std::cos(c)};
}

double get_eclipse_body_radius(int main_mode, int planet) {
    if (is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM)) return get_planet_radius(main_mode, planet);
    // Without the switch the table radius is used, 0 for an index outside the table.
    return planet >= 0 && size_t(planet) < planets.size() ? planets[size_t(planet)].radius : 0;
}

vector3<double> get_satellite_position(int satellite) {
    if (!satellites.contains(satellite)) return {};
    const struct satellite& s = satellites[satellite];
    // Only the Moon with a positive distance_scale moves: its offset from the Earth is divided by
    // the scale, so 10 units at scale 10 become 1.
    if (!is_moon_satellite(satellite) || !(s.distance_scale > 0)) return s.current_position;
    const vector3<double> earth = planet_object_position(EARTH_INDEX);
    return earth + (s.current_position - earth) / s.distance_scale;
}

vector3<double> get_satellite_position_for_eclipse(int satellite) {
    if (is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM))
        return satellites.contains(satellite) ? satellites[satellite].current_position : vector3<double>{};
    return get_satellite_position(satellite);
}

void get_moon_radii_eclipse(double& a, double& b, double& c) {
    a = b = c = 0;
    // With no satellite 0 all three radii stay 0.
    if (!satellites.contains(0)) return;
    const struct satellite& s = satellites[0];
    const double f =
        is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM) && is_moon_satellite(0) ? current_zoom_factor(4) : 1;
    a = s.radii[0] * f;
    b = s.radii[1] * f;
    c = s.radii[2] * f;
}

std::array<float, 3> srgb_of_linear_vector(const vector3<float>& linear) {
    std::array<float, 3> c{linear.x, linear.y, linear.z};
    color_linear_to_srgb(c.data());
    return c;
}

bool shaders_in_use() {
    return glsl_available && is_switch_on(SWITCH_ENABLE_SHADER);
}

bool any_switch_on(std::initializer_list<int> ids) {
    return std::any_of(ids.begin(), ids.end(), [](int id) { return is_switch_on(id); });
}

double asin_clamped(double x) {
    return std::asin(std::clamp(x, -1.0, 1.0));
}

bool observer_on_earth(const kvl_draw_struct& draw) {
    const kvl_object body = scene_object(draw.target_index);
    return body.kind == OBJECT_PLANET && body.index == EARTH_INDEX;
}

vector3<double> sky_direction(const kvl_draw_struct& draw, const vector3<double>& position,
                              double& distance) {
    const vector3<double> d = position - draw.camera.position;
    distance = d.norm();
    // At zero distance the direction falls back to +z rather than dividing by zero.
    vector3<double> u = distance > 0 ? d / distance : vector3<double>{0, 0, 1};
    const kvl_object body = scene_object(draw.target_index);
    // Aberration uses the target planet's velocity and applies only when the target is a planet.
    if (body.kind == OBJECT_PLANET && is_switch_on(SWITCH_CALC_ABERRATION))
        u = apply_aberration(u, planet_velocity(body.index));
    return u;
}

vector3<double> disc_offset_point(const vector3<double>& u, const vector3<double>& p,
                                  const vector3<double>& q, double r, double a) {
    // w points at angle a in the plane of p and q, and it is normalised before scaling to r, so p
    // and q need not be unit.
    const vector3<double> w = p * std::cos(a) + q * std::sin(a);
    return u + w * (r / w.norm());
}

bool hidden_by_sky_sphere(const kvl_draw_struct& draw, const vector3<double>& u) {
    const double k = draw.sky_eye_ratio;
    // The test needs k > 1; k = 2 hides u when |u + shift|^2 is below 3.
    return k * k > 1 && (u + draw.sky_eye_shift).norm2() < k * k - 1;
}
