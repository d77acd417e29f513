/*
 * Builds the horizon frame of a site on a rotating body from the body's rotation matrix and the
 * site's longitude and latitude. It then uses that frame to turn a direction into an azimuth and
 * altitude in radians. The frame's rows are north, west and zenith in the scene's axes, so
 * multiplying a scene vector by the frame gives its horizon components.
 */
#include "solar/horizontal_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/angle_units.h"
#include "core/body_rotation_table.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "script/object_table.h"

namespace {

vector3<double> body_direction(const matrix3<double>& body, double longitude, double latitude) {
    const vector3<double> local{cos_deg(latitude) * cos_deg(longitude),
                                cos_deg(latitude) * sin_deg(longitude), sin_deg(latitude)};
    // The transpose of a rotation is its inverse, so it takes the body-fixed unit vector back into
    // the axes that the matrix maps from.
    return body.transposed() * local;
}

// The rotation entry of the object's body by its own kind; -1 for the scene axes.
int rotation_entry_of(const kvl_object& object) {
    if (object.kind == OBJECT_PLANET) return planet_rotation_index(object.index);
    if (object.kind == OBJECT_SATELLITE && satellites.contains(object.index))
        return satellites[object.index].rotation;
    return -1;
}

}  // namespace

matrix3<double> horizontal_frame_of(const matrix3<double>& body, double longitude, double latitude) {
    const vector3<double> zenith = body_direction(body, longitude, latitude);
    const vector3<double> pole = body_direction(body, 0, 90);
    // With the pole as z and the zenith at longitude 0 as x, z × x = y, which points to longitude
    // 90, that is, east.
    vector3<double> east = cross(pole, zenith);
    // At a pole every direction is south (or north): take the prime meridian's east.
    if (east.norm() < 1e-12) east = body_direction(body, 90, 0);
    east = east.normalized();
    const vector3<double> north = cross(zenith, east).normalized();
    // The second row is west, so local.y grows westward.
    return matrix3<double>::from_rows(north, -east, zenith);
}

matrix3<double> calc_horizontal_frame(int planet, double longitude, double latitude) {
    return horizontal_frame_of(get_rotation_matrix(planet_rotation_index(planet), true), longitude, latitude);
}

azimuth_altitude calc_azimuth_altitude(int object, const vector3<double>& d, double longitude,
                                       double latitude) {
    // A direction that is zero, NaN or infinite gives the default result.
    if (!(d.norm() > 0) || !std::isfinite(d.norm())) return {};
    const matrix3<double>& body = get_rotation_matrix(rotation_entry_of(scene_object(object)), true);
    const matrix3<double> frame = horizontal_frame_of(body, longitude, latitude);
    const vector3<double> local = frame * d.normalized();
    // atan2(east, north) measures from north through east. For example, a direction due east gives
    // local = (0, −1, 0) and an azimuth of π/2.
    double azimuth = std::atan2(-local.y, local.x);
    if (azimuth < 0) azimuth += 2 * std::numbers::pi;
    return {azimuth, std::asin(std::clamp(local.z, -1.0, 1.0))};
}
