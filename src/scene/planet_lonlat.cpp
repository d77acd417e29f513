/*
 * Converts between a world direction and a longitude and latitude on a planet or satellite. The
 * conversion uses the body's world-to-body rotation from get_rotation_matrix.
 * get_lonlat_over_target applies it to the vector from the current target's centre to the scene
 * camera.
 */
#include "scene/planet_lonlat.h"

#include <cmath>
#include <numbers>

#include "core/body_rotation_table.h"
#include "core/kvl_object.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "scene/object_positions.h"
#include "scene/scene_state.h"
#include "script/object_table.h"

namespace {

constexpr double DEG = 180 / std::numbers::pi;

}  // namespace

std::pair<double, double> lonlat_in_frame(const matrix3<double>& world_to_body, const vector3<double>& v) {
    // a and b are v's components along the body's x and y axes.
    const double a = dot(world_to_body.row(0), v);
    const double b = dot(world_to_body.row(1), v);
    double longitude = std::atan2(b, a) * DEG;
    if (longitude > 180) longitude -= 360;
    // atan2 of the equatorial length and the polar component is v's angle from the body's pole, in
    // [0, 180]. Latitude is therefore in [-90, 90]. For v along row 2, a = b = 0, giving latitude
    // 90 and longitude 0.
    const double latitude = 90 - std::atan2(std::sqrt(a * a + b * b), dot(world_to_body.row(2), v)) * DEG;
    return {longitude, latitude};
}

vector3<double> direction_of_lonlat(const matrix3<double>& world_to_body, double longitude, double latitude) {
    const double lon = longitude / DEG, lat = latitude / DEG;
    const vector3<double> body{std::cos(lon) * std::cos(lat), std::sin(lon) * std::cos(lat), std::sin(lat)};
    // Longitude 0 and latitude 0 give body (1, 0, 0), which the transpose sends to row 0 of
    // world_to_body.
    return world_to_body.transposed() * body;
}

std::pair<double, double> calc_planet_lonlat(int index, const vector3<double>& v) {
    return lonlat_in_frame(get_rotation_matrix(planet_rotation_index(index), true), v);
}

std::pair<double, double> calc_satellite_lonlat(int index, const vector3<double>& v) {
    return lonlat_in_frame(get_rotation_matrix(satellite_rotation_index(index), true), v);
}

vector3<double> planet_lonlat_to_direction(int index, double longitude, double latitude) {
    return direction_of_lonlat(get_rotation_matrix(planet_rotation_index(index), true), longitude, latitude);
}

std::pair<double, double> get_lonlat_over_target() {
    const kvl_object target = current_target_object();
    // Other target kinds, including a tombstone, give (0, 0).
    if (target.kind != OBJECT_PLANET && target.kind != OBJECT_SATELLITE) return {0, 0};
    const vector3<double> v = get_scene_camera().position - get_object_position(target);
    return target.kind == OBJECT_PLANET ? calc_planet_lonlat(target.index, v)
                                        : calc_satellite_lonlat(target.index, v);
}
