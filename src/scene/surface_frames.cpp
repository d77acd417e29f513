/*
 * Computes directions and frames on body surfaces from the body-rotation table, whose matrices are
 * transposed to map body axes to scene axes. heading_at gives the up and azimuth directions, which
 * planetarium_orientation raises by the altitude into a camera quaternion. apply_surface_tilt uses
 * surface_tilt_angle to turn the space view near a planet or satellite. local_horizontal_frame
 * builds the planetarium horizon matrix, which apply_observer_frame multiplies into the current GL
 * matrix.
 */
#include "scene/surface_frames.h"

#include <GL/glew.h>

#include <cmath>
#include <numbers>

#include "core/angle_units.h"
#include "core/body_rotation_table.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "scene/camera_bodies.h"
#include "scene/camera_math.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "script/object_table.h"

namespace {

constexpr int earth = 2;
constexpr double tilt_max = 1.6580627893946132;  // 95 degrees

}  // namespace

vector3<double> surface_direction(int rotation, double longitude, double latitude) {
    const double lon = longitude * DEG_TO_RAD, lat = latitude * DEG_TO_RAD;
    // In body axes, longitude 0 and latitude 0 give +x, longitude 90 gives +y, and latitude 90
    // gives +z.
    const vector3<double> fixed{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    return get_rotation_matrix(rotation, true).transposed() * fixed;
}

vector3<double> geodetic_to_earth_fixed(double longitude, double latitude, double height) {
    // In the z term, 0.9933056199771 is 1 - e2, that is 1 - 0.0066943800229, which gives the
    // ellipsoid's n(1 - e2) + h.
    constexpr double a = 6378137, e2 = 0.0066943800229;
    const double lon = longitude * DEG_TO_RAD, lat = latitude * DEG_TO_RAD;
    const double s = std::sin(lat), n = a / std::sqrt(1 - e2 * s * s);
    return {(n + height) * std::cos(lat) * std::cos(lon), (n + height) * std::cos(lat) * std::sin(lon),
            (n * 0.9933056199771 + height) * s};
}

vector3<double> geodetic_to_scene(double longitude, double latitude, double height) {
    const matrix3<double>& body = get_rotation_matrix(planet_rotation_index(earth), true);
    return body.transposed() * geodetic_to_earth_fixed(longitude, latitude, height);
}

int surface_rotation_of(const kvl_object& target) {
    if (target.kind == OBJECT_PLANET) return planet_rotation_index(target.index);
    if (target.kind == OBJECT_SATELLITE) return satellite_rotation_index(target.index);
    return -1;
}

level_heading heading_at(int rotation, double longitude, double latitude, double azimuth) {
    const vector3<double> up = surface_direction(rotation, longitude, latitude);
    const vector3<double> pole = surface_direction(rotation, 0, 90);
    vector3<double> east = cross(pole, up);
    // At a pole, up is parallel to the axis, so the cross product is nearly zero; any unit vector
    // perpendicular to up is then used as east.
    east = east.norm2() > 1e-24 ? east.normalized() : get_a_normal_unit_vector(up);
    const vector3<double> south = cross(east, up).normalized();
    // Azimuth 0 gives a = 180 degrees and forward = -south, which is north. Azimuth 90 gives east,
    // and azimuth 180 gives south.
    const double a = (180 - azimuth) * DEG_TO_RAD;
    return {up, south * std::cos(a) + east * std::sin(a)};
}

quaternion<double> planetarium_orientation(const kvl_object& target, double longitude, double latitude,
                                           double azimuth, double altitude) {
    const level_heading level = heading_at(surface_rotation_of(target), longitude, latitude, azimuth);
    const vector3<double> n = level.up, d = level.forward;
    const double h = altitude * DEG_TO_RAD;
    // Rotates the level direction toward up by the altitude, in the plane of d and n; up is
    // rotated by the same angle, so the two stay perpendicular.
    const vector3<double> view = d * std::cos(h) + n * std::sin(h);
    const vector3<double> up = n * std::cos(h) - d * std::sin(h);
    // The camera looks along -z, so z is the reverse of the view, and cross(up, z) completes a
    // right-handed x.
    const vector3<double> z = -view;
    return axes_to_quaternion(cross(up, z), up, z);
}

double surface_tilt_angle(double c, double r) {
    // No tilt for a radius that is zero, negative or NaN, or at two radii and beyond.
    if (!(r > 0) || c >= 2 * r) return 0;
    const double m = 1.002 * r;
    // o is 1 inside 1.002 radii. Outside, it falls from 1 toward 0 as asin(m / c) nears
    // asin(0.501), which happens at c = 2m.
    const double o =
        c < m ? 1 : (std::asin(m / c) - std::asin(0.501)) / (std::numbers::pi / 2 - std::asin(0.501));
    // An ease curve that is flat at both ends: o = 0.25 gives g = 0.125 (about 0.207 rad), o = 0.5
    // gives 0.5, and o = 0.75 gives 0.875.
    const double g = o > 0.5 ? 1 - 0.5 * (2 * (1 - o)) * (2 * (1 - o)) : 0.5 * (2 * o) * (2 * o);
    return g * tilt_max;
}

quaternion<double> apply_surface_tilt(const vector3<double>& position,
                                      const quaternion<double>& orientation) {
    const kvl_object target = current_target_object();
    // No tilt in the planetarium view, or when LANDING is not 0.
    if (get_mode(MODE_MAIN) != MODE_MAIN_SPACE || get_mode(LANDING) != 0) return orientation;
    if (target.kind != OBJECT_PLANET && target.kind != OBJECT_SATELLITE) return orientation;
    const double c = (position - get_object_position(target)).norm();
    const double angle = surface_tilt_angle(c, object_radius(target));
    if (angle == 0) return orientation;
    camera_state frame;
    set_observer_orientation(frame, orientation);
    const vector3<double> axis = frame.right * std::sin(angle / 2);
    // A rotation of `angle` about the camera's right axis, multiplied on the left of the
    // orientation that set_observer_orientation stored in the frame.
    return quaternion<double>{std::cos(angle / 2), axis.x, axis.y, axis.z} * frame.orientation;
}

matrix3<double> local_horizontal_frame(const kvl_object& target, double longitude, double latitude) {
    const matrix3<double> body = get_rotation_matrix(surface_rotation_of(target), true).transposed();
    // c is the colatitude. ry turns local z by c and rz turns it by the longitude, so local z
    // lands on the site's zenith; at latitude 0, local x maps to -z, which is south.
    const double l = longitude * DEG_TO_RAD, c = (90 - latitude) * DEG_TO_RAD;
    const matrix3<double> rz{{std::cos(l), -std::sin(l), 0, std::sin(l), std::cos(l), 0, 0, 0, 1}};
    const matrix3<double> ry{{std::cos(c), 0, std::sin(c), 0, 1, 0, -std::sin(c), 0, std::cos(c)}};
    return body * rz * ry;
}

void apply_observer_frame() {
    const location site = current_location();
    const matrix3<double> m = local_horizontal_frame(current_target_object(), site.longitude, site.latitude);
    double gl[16] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) gl[4 * c + r] = m(r, c);
    gl[15] = 1;
    glMultMatrixd(gl);
}
