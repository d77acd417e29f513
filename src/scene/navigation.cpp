#include "scene/navigation.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "core/constants.h"
#include "core/globular_cluster_records.h"
#include "core/nearby_galaxy_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/star_records.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_bodies.h"
#include "scene/star_sprite_scale.h"
#include "scene/zoom_magnification.h"
#include "script/command_limits.h"
#include "script/object_table.h"

// Written by commands on the main, timer and listener threads under the scene lock, which the views hold.
double view_scale = 1;
double previous_view_scale = 1;
float view_angle = 45;
float planetarium_sky_radius = 2e9f * 0.001f;
float planetarium_eye_offset = 0;
float planetarium_azimuth = 180;
float planetarium_latitude = 18;

namespace {

constexpr double km = KM_IN_PC_EXACT;
constexpr double au = AU_IN_PC_EXACT;
constexpr double sun_radius_km = 696000;

double sized(double (*size)(int), int index) {
    const double v = size(index);
    return std::isfinite(v) && v > 0 ? v : 0;
}

double satellite_radius(int satellite) {
    const double r = body_satellite_radius_km(satellite) * km;
    return is_moon_satellite(satellite) ? r * current_zoom_factor(0) : r;
}

double small_body_semi_axis(int body) {
    const double a = get_small_object_radii(body).x;
    return std::isfinite(a) && a > 0 ? a : 0;
}

// The terrain under the viewpoint lifts the surface the camera keeps its distance from.
double planet_radius(int planet) {
    const double r = body_planet_radius_km(planet) * current_zoom_factor(0) * km;
    return std::max(0.0, r + body_terrain_height_under_view_m(planet) * km / 1000);
}

// Where a star of the last view's size scale fills the view; 0 before a view or without its data.
double star_view_distance(int star) {
    const float luminosity = star_luminosity(star);
    const double p = global_settings.star.image_pow_index;
    // 0.09^(1 / 2p) tends to 0 as p does: no distance of its own, rather than a division by 0.
    if (p == 0) return 0;
    const double d = std::sqrt(double(star_sprite_scale) * luminosity) * std::pow(0.09, 1 / (2 * p));
    return std::isfinite(d) && d > 0 ? d : 0;
}

// ScreenZ + ObjZ against their default sum: a deeper screen frames objects from farther.
double distance_ratio() {
    const auto& c = global_settings.configuration;
    const double sum = c.object_distance;
    return sum > 0 ? (c.screen_z + 400.0) / sum : 1;
}

}  // namespace

double object_radius(const kvl_object& object) {
    switch (object.kind) {
    case OBJECT_SUN:
        return sun_radius_km * current_zoom_factor(1) * km;
    case OBJECT_PLANET:
        return planet_radius(object.index);
    case OBJECT_SATELLITE:
        return satellite_radius(object.index);
    case OBJECT_SMALL_BODY: {
        const double a = small_body_semi_axis(object.index);
        return (a > 0 ? a : 100) * km;
    }
    case OBJECT_STAR:
    case OBJECT_GALACTIC_CENTER:
    case OBJECT_OUR_GALAXY:
    case OBJECT_NEARBY_GALAXY:
        return 0.1 * au;
    case OBJECT_GLOBULAR_CLUSTER:
        return sized(globular_cluster_radius, object.index);
    case OBJECT_SPACECRAFT:
        return km;
    default:
        return 0;
    }
}

double object_view_distance(const kvl_object& object) {
    double d = 1000 * km;
    switch (object.kind) {
    case OBJECT_SUN:
    case OBJECT_SATELLITE:
        d = 30 * object_radius(object);
        break;
    case OBJECT_PLANET:
        d = 30 * body_planet_radius_km(object.index) * current_zoom_factor(0) * km;
        break;
    case OBJECT_SMALL_BODY: {
        const double a = small_body_semi_axis(object.index);
        d = a > 0 ? 30 * a * km : 3000 * km;
        break;
    }
    case OBJECT_STAR: {
        const double s = star_view_distance(object.index);
        if (s > 0) d = s;
        break;
    }
    case OBJECT_S_STAR:
        d = 200 * au;
        break;
    case OBJECT_GALACTIC_CENTER:
        d = 50 * au;
        break;
    case OBJECT_GLOBULAR_CLUSTER:
        d = 30 * object_radius(object);
        break;
    case OBJECT_MASER_SOURCE:
        d = 100;
        break;
    case OBJECT_OUR_GALAXY:
        d = 100000;
        break;
    case OBJECT_NEARBY_GALAXY:
        d = 30 * sized(nearby_galaxy_size, object.index);
        break;
    case OBJECT_SPACECRAFT:
        d = 30 * km;
        break;
    default:
        break;
    }
    return d * distance_ratio();
}

double object_view_distance(int index) {
    return object_view_distance(scene_object(index));
}

void set_scale(double value) {
    // A scale from a command file or a peer: no zero, negative or NaN scale reaches the camera.
    if (!(value > 0) || !std::isfinite(value)) return;
    const kvl_object target = current_target_object();
    double scale = std::min(value, MAX_VIEW_SCALE);
    if (target.kind == OBJECT_PLANET) {
        const int zoom = get_mode(MODE_MAIN) == MODE_MAIN_SPACE ? 0 : 3;
        scale =
            std::max(scale, 0.0005 * body_planet_radius_km(target.index) * current_zoom_factor(zoom) * km);
    } else if (target.kind == OBJECT_GALACTIC_CENTER || target.kind == OBJECT_OUR_GALAXY) {
        scale = std::max(scale, 20 * au);
    }
    const std::lock_guard lock(scene_lock());
    previous_view_scale = view_scale;
    view_scale = scale;
}

double current_scale() {
    const std::lock_guard lock(scene_lock());
    return view_scale;
}

double previous_scale() {
    const std::lock_guard lock(scene_lock());
    return previous_view_scale;
}

double display_scale() {
    return current_scale();
}

namespace {

// The sky sphere's radius at which the planetarium's projection alone sets its field.
double unmagnified_sky_radius() {
    return double(global_settings.configuration.far_z) * 0.001;
}

}  // namespace

void set_view_angle(float degrees) {
    // Beyond (0, 360) the sky radius turns negative or infinite.
    if (!(degrees > 0 && degrees < 360)) return;
    const float h = degrees * 0.5f / 180 * std::numbers::pi_v<float>;
    const double f = unmagnified_sky_radius();
    const double radius = f / (std::sin(h) / std::tan(std::numbers::pi / 8) + 1 - std::cos(h));
    const std::lock_guard lock(scene_lock());
    view_angle = degrees;
    planetarium_sky_radius = float(radius);
    planetarium_eye_offset = float(radius - f);
}

double sky_magnification(double radius) {
    const double unmagnified = unmagnified_sky_radius();
    return unmagnified > 0 && radius > 0 ? radius / unmagnified : 0;
}

double view_scale_numerator() {
    return double(global_settings.configuration.screen_w) / 180 * 2000;
}
